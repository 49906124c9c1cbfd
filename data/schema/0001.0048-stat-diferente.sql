-- The difference payroll sheet: a month's pay sheet of a section as another schema of the same
-- company computes it, less what this schema computes, employee by employee (matched by the
-- personal numeric code, cnp), for the same month and year. The other schema is named by the
-- caller as a value; it must be a company schema that exists, and it is used only as a quoted
-- identifier. Identity columns (up to `norma` in the view's order), texts, dates and flags come
-- from this schema's row; every number after them is the other schema's figure less this one's,
-- a missing figure counting as 0 (an employee the other schema lacks shows his own figures with
-- the sign changed; one that only the other schema has is not on this schema's sheet).

create or replace function :schema.zv_schema_comparata(p_schema text) returns text
language plpgsql stable as $$
begin
    if p_schema is null or p_schema !~ '^zovirav[0-9]{4}$'
       or not exists (select 1 from pg_namespace n where n.nspname = p_schema) then
        raise exception 'Schema % nu este o schema de firma', coalesce(p_schema, '');
    end if;
    return p_schema;
end $$;

create or replace function :schema.calcul_stat_diferente(p_idsectie integer, p_luna integer, p_anul integer,
        p_schema text)
returns setof :schema.stat_salarii language plpgsql stable as $$
declare
    v_schema text := :schema.zv_schema_comparata(p_schema);
    v_tip oid := ':schema.stat_salarii'::regclass;
    v_norma int;
    v_coloane text;
begin
    select a.attnum into v_norma from pg_attribute a where a.attrelid = v_tip and a.attname = 'norma';
    select string_agg(case
               when a.attnum > coalesce(v_norma, 0)
                    and a.atttypid in ('numeric'::regtype, 'int2'::regtype, 'int4'::regtype, 'int8'::regtype,
                                       'float8'::regtype, 'float4'::regtype)
               then format('(coalesce(o.%1$I, 0) - coalesce(t.%1$I, 0))::%2$s', a.attname, format_type(a.atttypid, a.atttypmod))
               else format('t.%I', a.attname)
           end, ', ' order by a.attnum)
      into v_coloane
      from pg_attribute a
     where a.attrelid = v_tip and a.attnum > 0 and not a.attisdropped;
    return query execute format(
        'select %s from :schema.calcul_stat($1, $2, $3, 0, 0, 1) t '
        'left join lateral (select x.* from %I.calcul_stat(0, $2, $3, 0, 0, 1) x where x.cnp = t.cnp limit 1) o on true',
        v_coloane, v_schema)
        using p_idsectie, p_luna, p_anul;
end $$;

-- The bonus lines of one employee of this schema as the other schema computes them for the same
-- person (matched by cnp, with that schema's own hours, tariff and staff type), less this schema's
-- lines for the figures the caller passes; a bonus type only one side has counts as 0 on the other.
create or replace function :schema.calcul_sporuri_diferenta(p_idpers integer, p_luna integer, p_anul integer,
        p_orelucrate numeric, p_orepezi numeric, p_tarifar numeric, p_tipcadru integer, p_schema text)
returns table (idspor integer, denumire varchar, procent numeric, suma numeric, modcalcul integer,
               nrore numeric, permanent boolean, baza numeric, sumastat numeric, id integer)
language plpgsql stable as $$
declare
    v_schema text := :schema.zv_schema_comparata(p_schema);
begin
    return query execute format(
        'with aici as (select * from :schema.calcul_sporuri($1, $2, $3, $4, $5, $6, $7, 0)), '
        'om as (select s.* from %1$I.stat_salarii s, :schema.personal p '
        '        where p.id = $1 and s.cnp = p.cnp and s.luna = $2 and s.anul = $3 limit 1), '
        'acolo as (select c.* from om, lateral %1$I.calcul_sporuri(om.idpers, $2, $3, '
        '        trunc(coalesce(om.orelucrate, 0) + coalesce(om.zlp, 0) * coalesce(om.orepezi, 0)), om.orepezi, '
        '        coalesce(om.tarifar, 0)::bigint::numeric, om.baza2009::integer, coalesce(om.sumaacord, 0)) c) '
        'select coalesce(a.idspor, b.idspor), coalesce(a.denumire, b.denumire), '
        '       coalesce(b.procent, 0) - coalesce(a.procent, 0), coalesce(b.suma, 0) - coalesce(a.suma, 0), '
        '       coalesce(a.modcalcul, b.modcalcul), coalesce(b.nrore, 0) - coalesce(a.nrore, 0), '
        '       coalesce(a.permanent, b.permanent), coalesce(b.baza, 0) - coalesce(a.baza, 0), '
        '       coalesce(b.sumastat, 0) - coalesce(a.sumastat, 0), coalesce(a.id, b.id) '
        '  from aici a full join acolo b on b.idspor = a.idspor '
        ' order by coalesce(a.idspor, b.idspor)',
        v_schema)
        using p_idpers, p_luna, p_anul, p_orelucrate, p_orepezi, p_tarifar, p_tipcadru;
end $$;
