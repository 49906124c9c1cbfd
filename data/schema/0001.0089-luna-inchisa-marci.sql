-- Two marks of zv_permite_luna_inchisa reach only the rows their operation writes in a closed
-- month, whoever holds the mark and whatever client he writes from:
--   'duplicate'     the data repair deletes a pay row of an employee's month that has another
--                   with a smaller key, which stays (the month's first row is kept); a deletion
--                   of any other pay row of a closed month is refused, as without the mark;
--   'fise_fiscale'  the tax sheets' corrections change, on pay rows (`salarizare`) of the year
--                   given (every year without one), only the tax sheets' amounts (`tb`,
--                   `venitnet`, `deducere`, `altededuceri`, `venitdebaza`, `impozit`) and empty
--                   values made 0 or false, and add a pay row holding those amounts alone; no
--                   other column, no deletion and no row of another table of a closed month.
-- Refused: ZV001, as every other write of a closed month.
--
-- The share lock of the company's row, which a month opening or an upgrade holds for update from
-- its start to its commit (a save meanwhile refused, ZV002), is taken by each statement that wrote
-- rows of a table of the month, in its check after the statement (the row's function, which ran
-- before it, takes none): the transaction's setting zovirav.firma_blocata_<schema>, which spared the
-- lock after the first write, was a setting any session may give itself, and a save so sent went
-- into the month being closed while its opening ran.

-- Whether the pay row p_nou, added (p_vechi null) or changed from p_vechi, holds no change but the
-- tax sheets' amounts and empty values filled.
create or replace function :schema.zv_fise_fiscale_rand(p_vechi jsonb, p_nou jsonb) returns boolean
language sql immutable set search_path = pg_catalog, pg_temp as $$
    select not exists (
        select from pg_catalog.jsonb_each(p_nou) n
         where n.key <> all (array['tb', 'venitnet', 'deducere', 'altededuceri', 'venitdebaza', 'impozit'])
           and case when p_vechi is null
                    then n.key <> all (array['id', 'idpers', 'luna', 'anul'])
                         and n.value not in ('null'::pg_catalog.jsonb, '0'::pg_catalog.jsonb, 'false'::pg_catalog.jsonb)
                    else n.value is distinct from p_vechi -> n.key
                         and not (p_vechi -> n.key = 'null'::pg_catalog.jsonb
                                  and n.value in ('0'::pg_catalog.jsonb, 'false'::pg_catalog.jsonb))
               end)
$$;

-- Whether a pay row of the employee, month and year of the deleted pay row p_vechi with a smaller
-- key is there.
create or replace function :schema.zv_salarizare_dublura(p_vechi jsonb) returns boolean
language sql stable set search_path = pg_catalog, pg_temp as $$
    select exists (select from :schema.salarizare d
                    where d.idpers = (p_vechi ->> 'idpers')::pg_catalog.int8 and d.luna = (p_vechi ->> 'luna')::pg_catalog.int4
                      and d.anul = (p_vechi ->> 'anul')::pg_catalog.int4 and d.id < (p_vechi ->> 'id')::pg_catalog.int8)
$$;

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

create or replace function :schema.zv_luna_deschisa_instructiune() returns trigger language plpgsql as $$
declare
    v_luna pg_catalog.int4;
    v_refuz boolean;
begin
    if pg_catalog.current_setting('zovirav.luna_inchisa_permisa', true) = 'da'
       and coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false) then
        return null;
    end if;
    if pg_catalog.to_regclass('public.scheme_zovirav') is null then
        return null;
    end if;
    -- a statement that wrote nothing is judged as no row was
    if tg_op = 'DELETE' then
        if not exists (select from zv_vechi) then
            return null;
        end if;
    elsif not exists (select from zv_noi) then
        return null;
    end if;
    -- the company's row shared for each statement that wrote rows (a month opening or an upgrade
    -- holds it for update): a lock the transaction holds already costs a look
    perform from public.scheme_zovirav s where s.nume = tg_table_schema for share skip locked;
    if not found and exists (select from public.scheme_zovirav s where s.nume = tg_table_schema) then
        raise exception using errcode = 'ZV002', message = 'Firma este ocupata chiar acum de pe alt post de '
            || 'lucru (deschiderea lunii sau actualizarea firmei); salvati din nou dupa ce aceasta se termina.';
    end if;
    select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = tg_table_schema;
    if v_luna is null then
        return null;
    end if;
    -- A row is of an open month when its month is known and not before the company's; every other
    -- row needs one of the row's exemptions (see zv_luna_deschisa).
    if tg_op = 'INSERT' then
        v_refuz := exists (
            select from zv_noi n
             where not coalesce(n.anul * 12 + n.luna >= v_luna, false)
               and not exists (select 1 from :schema.zv_luna_inchisa_marci m
                               where m.tranzactie = pg_catalog.pg_current_xact_id()
                                 and (m.motiv = 'preluare'
                                      or (m.motiv = 'deschidere' and (m.luna_firmei is null
                                          or coalesce(n.anul * 12 + n.luna >= m.luna_firmei, false)))
                                      or (m.motiv = 'fise_fiscale' and tg_table_name = 'salarizare'
                                          and (m.anul is null or n.anul = m.anul)
                                          and :schema.zv_fise_fiscale_rand(null, pg_catalog.to_jsonb(n))))));
    elsif tg_op = 'DELETE' then
        v_refuz := exists (
            select from zv_vechi o
             where not coalesce(o.anul * 12 + o.luna >= v_luna, false)
               and not (pg_catalog.to_jsonb(o) ? 'idpers'
                        and not exists (select 1 from :schema.personal p
                                        where p.id = (pg_catalog.to_jsonb(o) ->> 'idpers')::pg_catalog.int8))
               and not exists (select 1 from :schema.zv_luna_inchisa_marci m
                               where m.tranzactie = pg_catalog.pg_current_xact_id()
                                 and (m.motiv = 'preluare'
                                      or (m.motiv = 'deschidere' and (m.luna_firmei is null
                                          or tg_table_name = 'justificari'
                                          or coalesce(o.anul * 12 + o.luna >= m.luna_firmei, false)))
                                      or (m.motiv = 'duplicate' and tg_table_name = 'salarizare'
                                          and :schema.zv_salarizare_dublura(pg_catalog.to_jsonb(o))))));
    else
        if not exists (select from zv_vechi o where not coalesce(o.anul * 12 + o.luna >= v_luna, false))
           and not exists (select from zv_noi n where not coalesce(n.anul * 12 + n.luna >= v_luna, false)) then
            return null;
        end if;
        v_refuz := exists (
            select from (select pg_catalog.row_number() over () as nr, o.anul, o.anul * 12 + o.luna as luna,
                                pg_catalog.to_jsonb(o) as rand from zv_vechi o) o
              join (select pg_catalog.row_number() over () as nr, n.anul, n.anul * 12 + n.luna as luna,
                           pg_catalog.to_jsonb(n) as rand from zv_noi n) n on n.nr = o.nr
             where not (coalesce(o.luna >= v_luna, false) and coalesce(n.luna >= v_luna, false))
               and not (tg_table_name = 'concediimedicale'
                        and n.rand - 'rectificare' - 'tipm' = o.rand - 'rectificare' - 'tipm')
               and not exists (select 1 from :schema.zv_luna_inchisa_marci m
                               where m.tranzactie = pg_catalog.pg_current_xact_id()
                                 and (m.motiv = 'preluare'
                                      or (m.motiv = 'deschidere' and (m.luna_firmei is null
                                          or (coalesce(o.luna >= m.luna_firmei, false)
                                              and coalesce(n.luna >= m.luna_firmei, false))))
                                      or (m.motiv = 'salarii_baza' and tg_table_name = 'salarizare'
                                          and n.rand - 'salbaza' = o.rand - 'salbaza')
                                      or (m.motiv = 'fise_fiscale' and tg_table_name = 'salarizare'
                                          and (m.anul is null or (o.anul = m.anul and n.anul = m.anul))
                                          and :schema.zv_fise_fiscale_rand(o.rand, n.rand)))));
    end if;
    if v_refuz then
        raise exception 'Luna a fost inchisa de pe alt post de lucru; redeschideti firma.' using errcode = 'ZV001';
    end if;
    return null;
end
$$;
