-- calcul_stat_diferente: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0048-stat-diferente.sql, line 20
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
