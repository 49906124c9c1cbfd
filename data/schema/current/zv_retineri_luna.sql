-- zv_retineri_luna: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0039-retineri-un-calcul.sql, line 19
-- The union dues taken off the taxable base and the month's deductions and net rights of a pay row,
-- in one pass over its lists of deductions in priority order (p_cu_plata: those withheld from the
-- pay; p_din_avans: those taken from the advance). A deduction takes at most what the net less the
-- advances (for the advance's own list, the advance) leaves after the deductions before it
-- (zv_retinere_in_limita); a net right is paid whole. When the row has union dues (p_cu_sindicat),
-- they lower the tax they depend on: starting from no dues, the tax on p_baza less the dues
-- (zv_impozit), the net and the dues withheld from it are computed again until the dues no longer
-- change (at most 20 steps; the dues rise with the net and the net with the dues, each in whole
-- lei, so the first repeat is the smallest amount d for which the net after the tax on p_baza - d
-- withholds exactly d). The deductions and net rights are those withheld from the net the final
-- dues leave, the same net the pay sheet computes.
create or replace function :schema.zv_retineri_luna(p_cu_plata :schema.zv_retinere_rand[],
        p_din_avans :schema.zv_retinere_rand[], p_cu_sindicat boolean, p_baza numeric, p_venitnet numeric,
        p_platesteimpozit boolean, p_procent numeric, p_debit numeric, p_avans numeric, p_avansco numeric,
        p_tarifar numeric, p_salbaza numeric, p_salbrut numeric)
returns :schema.zv_retineri_sume language plpgsql immutable parallel safe as $$
declare
    v_d numeric := 0;
    v_nou numeric;
    v_salnet numeric;
    v_pasi integer := 0;
    v_final boolean := not coalesce(p_cu_sindicat, false);
    v_lista :schema.zv_retinere_rand[];
    v_r :schema.zv_retinere_rand;
    v_net numeric;
    v_calc numeric;
    v_suma numeric;
    v_inainte numeric;
    v_retineri numeric;
    v_drnete numeric;
    v_sindicat numeric;
    retineri numeric;
    drnete numeric;
    sindicat numeric;
begin
    loop
        v_salnet := p_venitnet - :schema.zv_impozit(p_platesteimpozit, p_baza - v_d, p_procent, p_debit);
        v_nou := 0;
        -- list 1: the deductions withheld from the pay; list 2, only while the dues are sought:
        -- those taken from the advance
        for k in 1 .. case when v_final then 1 else 2 end loop
            if k = 1 then
                v_lista := p_cu_plata;
                v_net := v_salnet - coalesce(p_avans, 0) - coalesce(p_avansco, 0);
            else
                v_lista := p_din_avans;
                v_net := coalesce(p_avans, 0);
            end if;
            v_retineri := 0;
            v_drnete := 0;
            v_sindicat := 0;
            v_inainte := 0;
            if v_lista is not null then
                foreach v_r in array v_lista loop
                    v_calc := :schema.zv_retinere_suma(v_r.einprocent, v_r.procent, v_r.suma, v_r.seaplicala,
                                                       p_tarifar, p_salbaza, p_salbrut, v_salnet);
                    v_suma := :schema.zv_retinere_in_limita(v_r.dreptnet, v_calc, v_net, v_inainte);
                    if v_r.dreptnet then
                        v_drnete := v_drnete + v_suma;
                    else
                        v_retineri := v_retineri + v_suma;
                        if v_r.edesindicat then
                            v_sindicat := v_sindicat + v_suma;
                        end if;
                        v_inainte := v_inainte + v_calc;
                    end if;
                end loop;
            end if;
            if k = 1 then
                retineri := v_retineri;
                drnete := v_drnete;
            end if;
            v_nou := v_nou + v_sindicat;
        end loop;
        exit when v_final or v_nou = v_d;
        v_d := v_nou;
        v_pasi := v_pasi + 1;
        -- after 20 steps the dues stay; one more pass gives the deductions from their net
        v_final := v_pasi = 20;
    end loop;
    return row(retineri, drnete, v_d);
end
$$;
