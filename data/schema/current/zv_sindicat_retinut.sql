-- zv_sindicat_retinut: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0016-sindicat_retinut.sql, line 49
-- The union dues withheld in the month (deductions of a type marked edesindicat that is not a net
-- right): those with the pay, each at most what the net less the advances leaves after the
-- deductions before it (zv_retineri, as the pay sheet withholds them), and those taken from the
-- advance, within the advance. p_baza is the taxable base before the dues. Starting from no dues,
-- the tax, the net and the dues the net gives are computed again until the dues no longer change:
-- the dues rise with the net and the net with the dues, each step in whole lei, so the sequence
-- stops at the smallest amount d for which the net after a tax on p_baza - d withholds exactly d
-- (at most 20 steps; dues of p % of the net move by p % x 16 % of the step before).
create or replace function :schema.zv_sindicat_retinut(p_idpers integer, p_luna integer, p_anul integer,
        p_baza numeric, p_venitnet numeric, p_platesteimpozit boolean, p_procent numeric, p_debit numeric,
        p_avans numeric, p_avansco numeric, p_tarifar numeric, p_salbaza numeric, p_salbrut numeric)
returns numeric language plpgsql stable as $$
declare
    v_d numeric := 0;
    v_nou numeric;
    v_salnet numeric;
begin
    for i in 1 .. 20 loop
        v_salnet := p_venitnet - :schema.zv_impozit(p_platesteimpozit, p_baza - v_d, p_procent, p_debit);
        select coalesce(sum(z.sumastat) filter (where z.edesindicat and not z.dreptnet), 0) into v_nou
        from :schema.zv_retineri(p_idpers, p_luna, p_anul, v_salnet - coalesce(p_avans, 0) - coalesce(p_avansco, 0),
                                 p_tarifar, p_salbaza, p_salbrut, v_salnet, false) z;
        v_nou := v_nou + coalesce((select sum(z.sumastat) filter (where z.edesindicat and not z.dreptnet)
                                   from :schema.zv_retineri(p_idpers, p_luna, p_anul, coalesce(p_avans, 0), p_tarifar,
                                                            p_salbaza, p_salbrut, v_salnet, true) z), 0);
        exit when v_nou = v_d;
        v_d := v_nou;
    end loop;
    return v_d;
end
$$;

-- step 0001.0022-retineri_luna.sql, line 93
-- The union dues withheld in the month (deductions of a type marked edesindicat that is not a net
-- right), from the pay row's lists of deductions: those with the pay, each at most what the net
-- less the advances leaves after the deductions before it, and those taken from the advance,
-- within the advance. p_baza is the taxable base before the dues. Starting from no dues, the tax,
-- the net and the dues the net gives are computed again until the dues no longer change: the dues
-- rise with the net and the net with the dues, each step in whole lei, so the sequence stops at
-- the smallest amount d for which the net after a tax on p_baza - d withholds exactly d (at most
-- 20 steps; dues of p % of the net move by p % x 16 % of the step before).
create or replace function :schema.zv_sindicat_retinut(p_cu_plata :schema.zv_retinere_rand[],
        p_din_avans :schema.zv_retinere_rand[], p_baza numeric, p_venitnet numeric, p_platesteimpozit boolean,
        p_procent numeric, p_debit numeric, p_avans numeric, p_avansco numeric, p_tarifar numeric,
        p_salbaza numeric, p_salbrut numeric)
returns numeric language plpgsql immutable parallel safe as $$
declare
    v_d numeric := 0;
    v_nou numeric;
    v_salnet numeric;
begin
    for i in 1 .. 20 loop
        v_salnet := p_venitnet - :schema.zv_impozit(p_platesteimpozit, p_baza - v_d, p_procent, p_debit);
        v_nou := (:schema.zv_retineri_sume(p_cu_plata, v_salnet - coalesce(p_avans, 0) - coalesce(p_avansco, 0),
                                           p_tarifar, p_salbaza, p_salbrut, v_salnet)).sindicat
                 + (:schema.zv_retineri_sume(p_din_avans, coalesce(p_avans, 0), p_tarifar, p_salbaza, p_salbrut,
                                             v_salnet)).sindicat;
        exit when v_nou = v_d;
        v_d := v_nou;
    end loop;
    return v_d;
end
$$;
