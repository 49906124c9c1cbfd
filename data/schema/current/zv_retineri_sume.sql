-- zv_retineri_sume: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0022-retineri_luna.sql, line 52
create or replace function :schema.zv_retineri_sume(p_lista :schema.zv_retinere_rand[], p_net numeric,
        p_tarifar numeric, p_salbaza numeric, p_salbrut numeric, p_salnet numeric)
returns :schema.zv_retineri_sume language plpgsql immutable parallel safe as $$
declare
    retineri numeric := 0;
    drnete numeric := 0;
    sindicat numeric := 0;
    v_r :schema.zv_retinere_rand;
    v_calc numeric;
    v_suma numeric;
    v_inainte numeric := 0;
begin
    if p_lista is null then
        return row(retineri, drnete, sindicat);
    end if;
    foreach v_r in array p_lista loop
        v_calc := :schema.zv_retinere_suma(v_r.einprocent, v_r.procent, v_r.suma, v_r.seaplicala, p_tarifar,
                                           p_salbaza, p_salbrut, p_salnet);
        v_suma := :schema.zv_retinere_in_limita(v_r.dreptnet, v_calc, p_net, v_inainte);
        if v_r.dreptnet then
            drnete := drnete + v_suma;
        else
            retineri := retineri + v_suma;
            if v_r.edesindicat then
                sindicat := sindicat + v_suma;
            end if;
            v_inainte := v_inainte + v_calc;
        end if;
    end loop;
    return row(retineri, drnete, sindicat);
end
$$;
