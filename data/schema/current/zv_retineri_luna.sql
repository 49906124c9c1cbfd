-- zv_retineri_luna: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0076-stat-retineri-rapide.sql, line 11
-- The union dues and the month's deductions of a pay row as before (step 0001.0039), in fewer
-- statements: the list withheld from the pay and the list taken from the advance each have a loop
-- of their own, the second only while the dues are sought and only over its deductions (its net
-- rights are not counted), and a net right, paid whole, is added as computed.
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
    v_r :schema.zv_retinere_rand;
    v_net numeric;
    v_calc numeric;
    v_suma numeric;
    v_inainte numeric;
    retineri numeric;
    drnete numeric;
begin
    loop
        v_salnet := p_venitnet - :schema.zv_impozit(p_platesteimpozit, p_baza - v_d, p_procent, p_debit);
        -- the deductions withheld from the pay, within the net less the advances
        v_net := v_salnet - coalesce(p_avans, 0) - coalesce(p_avansco, 0);
        retineri := 0;
        drnete := 0;
        v_nou := 0;
        v_inainte := 0;
        if p_cu_plata is not null then
            foreach v_r in array p_cu_plata loop
                v_calc := :schema.zv_retinere_suma(v_r.einprocent, v_r.procent, v_r.suma, v_r.seaplicala,
                                                   p_tarifar, p_salbaza, p_salbrut, v_salnet);
                if v_r.dreptnet then
                    drnete := drnete + v_calc;
                else
                    v_suma := :schema.zv_retinere_in_limita(false, v_calc, v_net, v_inainte);
                    retineri := retineri + v_suma;
                    if v_r.edesindicat then
                        v_nou := v_nou + v_suma;
                    end if;
                    v_inainte := v_inainte + v_calc;
                end if;
            end loop;
        end if;
        exit when v_final;
        -- while the dues are sought: those taken from the advance, within the advance
        if p_din_avans is not null then
            v_net := coalesce(p_avans, 0);
            v_inainte := 0;
            foreach v_r in array p_din_avans loop
                if not v_r.dreptnet then
                    v_calc := :schema.zv_retinere_suma(v_r.einprocent, v_r.procent, v_r.suma, v_r.seaplicala,
                                                       p_tarifar, p_salbaza, p_salbrut, v_salnet);
                    if v_r.edesindicat then
                        v_nou := v_nou + :schema.zv_retinere_in_limita(false, v_calc, v_net, v_inainte);
                    end if;
                    v_inainte := v_inainte + v_calc;
                end if;
            end loop;
        end if;
        exit when v_nou = v_d;
        v_d := v_nou;
        v_pasi := v_pasi + 1;
        -- after 20 steps the dues stay; one more pass gives the deductions from their net
        v_final := v_pasi = 20;
    end loop;
    return row(retineri, drnete, v_d);
end
$$;
