-- calcul_mediecocm: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0013-calcul_reguli.sql, line 133
-- The sick-leave daily average for a certificate of the given disease code: 0 (with base and days
-- 0) when the contribution record does not give the right to it, else as calcul_mediecocm below.
create or replace function :schema.calcul_mediecocm(p_idpers integer, p_luna integer, p_anul integer, p_cod varchar)
returns table (mediecm numeric, bazacm numeric, zilecm numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    if not :schema.zv_stagiu_cm(p_idpers, p_luna, p_anul, p_cod) then
        return query select 0::numeric, 0::numeric, 0::numeric;
        return;
    end if;
    return query select * from :schema.zv_mediecocm(p_idpers, p_luna, p_anul);
end
$$;

-- step 0001.0013-calcul_reguli.sql, line 149
-- The same for the leave of the month: the disease is that of the month's certificates (when one
-- of them needs no record, none is asked), and with no certificate yet the record is asked.
create or replace function :schema.calcul_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
returns table (mediecm numeric, bazacm numeric, zilecm numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
declare
    v_cod varchar;
begin
    select c.cod into v_cod
    from :schema.concediimedicale c
    join :schema.coduri_cm_fara_stagiu f on f.cod = c.cod
    where c.idpers = p_idpers and c.luna = p_luna and c.anul = p_anul
    limit 1;
    return query select * from :schema.calcul_mediecocm(p_idpers, p_luna, p_anul, v_cod);
end
$$;
