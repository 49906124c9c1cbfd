-- zv_deschidere_rezultate_salvare: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0077-deschidere-proprietar.sql, line 81
create or replace function :schema.zv_deschidere_rezultate_salvare(p_luna integer, p_anul integer) returns void language plpgsql
security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_inchisa constant pg_catalog.int4 := :schema.zv_deschidere_luna(p_luna, p_anul);
    v_anul constant pg_catalog.int4 := (v_inchisa - 1) / 12;
    v_luna constant pg_catalog.int4 := v_inchisa - v_anul * 12;
    v_coloane pg_catalog.text;
begin
    -- the sheet as zv_deschidere_rezultate computed it in this transaction, no table of the caller's
    if not exists (select from pg_catalog.pg_class c join pg_catalog.pg_roles r on r.oid = c.relowner
                   where c.oid = pg_catalog.to_regclass('pg_temp.zv_rezultate') and r.rolname = current_user) then
        raise exception 'Rezultatele lunii inchise se calculeaza mai intai de deschiderea lunii.' using errcode = '42501';
    end if;
    -- each employee's first row of the sheet
    insert into :schema.salarizare (idpers, luna, anul)
    select v.idpers, v_luna, v_anul
      from (select r.idpers, pg_catalog.min(r.n) as n
              from (select z.idpers, pg_catalog.row_number() over () as n from pg_temp.zv_rezultate z) r
             group by r.idpers) v
     where not exists (select 1 from :schema.salarizare s where s.idpers = v.idpers and s.luna = v_luna and s.anul = v_anul)
     order by v.n;
    select pg_catalog.string_agg(pg_catalog.format('%I = r.%I', a.attname, a.attname), ', ' order by a.attnum)
      into v_coloane
      from pg_catalog.pg_attribute a
     where a.attrelid = ':schema.stat_salarii'::pg_catalog.regclass and a.attnum > 1 and not a.attisdropped
       and a.attname operator(pg_catalog.~) '^[a-z_][a-z0-9_]*$'
       and a.attname <> all (array['id', 'idpers', 'luna', 'anul', 'spor1', 'spor2', 'sumaoresuplimentare',
                                   'salbazalucrat', 'pensiiocupationale']::pg_catalog.name[])
       and exists (select from pg_catalog.pg_attribute b
                   where b.attrelid = ':schema.salarizare'::pg_catalog.regclass and b.attname = a.attname
                     and b.attnum > 0 and not b.attisdropped);
    execute pg_catalog.format(
        'update :schema.salarizare s set %s%sspor1 = :schema.zv_intreg(r.sporuri1), spor2 = :schema.zv_intreg(r.sporuri2), '
        'sumaoresuplimentare = :schema.zv_intreg(r.sumaoresuplim), salbazalucrat = :schema.zv_intreg(r.salbazalucrat), '
        'pensiiocupationale = :schema.zv_intreg(r.pensieocupationala) '
        'from (select distinct on (z.idpers) z.* '
        '      from (select y.*, pg_catalog.row_number() over () as zv_k from pg_temp.zv_rezultate y) z '
        '      order by z.idpers, z.zv_k) r '
        'where s.idpers = r.idpers and s.luna = $1 and s.anul = $2',
        coalesce(v_coloane, ''), case when v_coloane is null then '' else ', ' end)
        using v_luna, v_anul;
end
$$;
