-- zv_luna_deschisa: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0089-luna-inchisa-marci.sql, line 45
create or replace function :schema.zv_luna_deschisa() returns trigger language plpgsql as $$
declare
    v_rand record := case when tg_op = 'DELETE' then old else new end;
    v_luna pg_catalog.int4;
begin
    if pg_catalog.current_setting('zovirav.luna_inchisa_permisa', true) = 'da'
       and coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false) then
        return v_rand;
    end if;
    if pg_catalog.to_regclass('public.scheme_zovirav') is null then
        return v_rand;
    end if;
    select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = tg_table_schema;
    if v_luna is null then
        return v_rand;
    end if;
    if not ((tg_op <> 'INSERT' and old.anul * 12 + old.luna < v_luna)
            or (tg_op <> 'DELETE' and new.anul * 12 + new.luna < v_luna)) then
        return v_rand;
    end if;
    if tg_op = 'DELETE' and pg_catalog.to_jsonb(old) ? 'idpers'
       and not exists (select 1 from :schema.personal p where p.id = (pg_catalog.to_jsonb(old) ->> 'idpers')::pg_catalog.int8) then
        return old;
    end if;
    -- a certificate of a closed month is still marked as corrected, or not, by a later one
    if tg_op = 'UPDATE' and tg_table_name = 'concediimedicale'
       and pg_catalog.to_jsonb(new) - 'rectificare' - 'tipm' = pg_catalog.to_jsonb(old) - 'rectificare' - 'tipm' then
        return new;
    end if;
    if exists (select 1 from :schema.zv_luna_inchisa_marci m
               where m.tranzactie = pg_catalog.pg_current_xact_id()
                 and (m.motiv = 'preluare'
                      or (m.motiv = 'deschidere' and (m.luna_firmei is null
                          or (tg_table_name = 'justificari' and tg_op = 'DELETE')
                          or ((tg_op = 'INSERT' or coalesce(old.anul * 12 + old.luna >= m.luna_firmei, false))
                              and (tg_op = 'DELETE' or coalesce(new.anul * 12 + new.luna >= m.luna_firmei, false)))))
                      or (m.motiv = 'duplicate' and tg_table_name = 'salarizare' and tg_op = 'DELETE'
                          and :schema.zv_salarizare_dublura(pg_catalog.to_jsonb(old)))
                      or (m.motiv = 'salarii_baza' and tg_table_name = 'salarizare' and tg_op = 'UPDATE'
                          and pg_catalog.to_jsonb(new) - 'salbaza' = pg_catalog.to_jsonb(old) - 'salbaza')
                      or (m.motiv = 'fise_fiscale' and tg_table_name = 'salarizare' and tg_op <> 'DELETE'
                          and (m.anul is null or ((tg_op = 'INSERT' or old.anul = m.anul) and new.anul = m.anul))
                          and :schema.zv_fise_fiscale_rand(case when tg_op = 'UPDATE' then pg_catalog.to_jsonb(old) end,
                                                           pg_catalog.to_jsonb(new))))) then
        return v_rand;
    end if;
    raise exception 'Luna a fost inchisa de pe alt post de lucru; redeschideti firma.' using errcode = 'ZV001';
end
$$;
