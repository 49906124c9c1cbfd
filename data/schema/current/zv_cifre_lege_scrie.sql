-- zv_cifre_lege_scrie: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0068-cifre-lege-client.sql, line 9
create or replace function :schema.zv_cifre_lege_scrie()
returns void language plpgsql as $f$
declare
    v_corp text;
    v_randuri text;
begin
    select string_agg(format('when %L then case %s else %s::numeric end', c.cod, c.ramuri, c.primul), ' '
                      order by c.cod)
      into v_corp
      from (select l.cod,
                   string_agg(format('when p_anul * 100 + p_luna >= %s then %s::numeric',
                                     to_char(l.de_la, 'YYYYMM'), l.valoare), ' ' order by l.de_la desc) as ramuri,
                   (array_agg(l.valoare order by l.de_la))[1] as primul
              from :schema.cifre_lege l
             group by l.cod) c;
    select string_agg(format('(%L::varchar, %s, %s::numeric)', l.cod, to_char(l.de_la, 'YYYYMM'), l.valoare), ', '
                      order by l.cod, l.de_la)
      into v_randuri
      from :schema.cifre_lege l;
    execute 'create or replace function :schema.zv_cifra(p_cod text, p_anul integer, p_luna integer) '
            'returns numeric language sql immutable parallel safe as '
            || quote_literal(case when v_corp is null then 'select null::numeric'
                                  else 'select case p_cod ' || v_corp || ' end' end);
    execute 'create or replace function :schema.zv_cifre_lege_randuri() '
            'returns table (cod varchar, luna integer, valoare numeric) language sql immutable parallel safe as '
            || quote_literal(case when v_randuri is null then 'select null::varchar, null::integer, null::numeric where false'
                                  else 'select * from (values ' || v_randuri || ') r (cod, luna, valoare)' end);
end
$f$;
