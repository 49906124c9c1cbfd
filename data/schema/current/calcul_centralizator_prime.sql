-- calcul_centralizator_prime: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 74
create or replace function :schema.calcul_centralizator_prime(p_luna integer, p_anul integer, p_a integer,
        p_b integer, p_c integer)
returns table (idsectie integer, denumire varchar, prima numeric, prima_somaj numeric, prima_cas numeric,
               prima_sanatate numeric, prima_impozit numeric, prima_nete numeric, prima_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select s.idsectie, max(s.denumire)::varchar, sum(s.prima), sum(s.prima_somaj), sum(s.prima_cas),
               sum(s.prima_sanatate), sum(s.prima_impozit), sum(s.prima_nete), sum(s.prima_card)
        from :schema.calcul_stat_suma(0, p_luna, p_anul, 0, 0, 0, 0, 0) s
        where s.prima > 0
        group by s.idsectie order by 2;
end
$$;
