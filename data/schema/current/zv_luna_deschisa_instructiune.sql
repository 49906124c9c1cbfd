-- zv_luna_deschisa_instructiune: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0089-luna-inchisa-marci.sql, line 95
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
