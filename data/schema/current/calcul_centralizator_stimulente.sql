-- calcul_centralizator_stimulente: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 140
create or replace function :schema.calcul_centralizator_stimulente(p_luna integer, p_anul integer)
returns table (idsectie integer, nume varchar, stimulente numeric, stimulente_somaj numeric,
               stimulente_cas numeric, stimulente_sanatate numeric, stimulente_impozit numeric,
               stimulente_nete numeric, stimulente_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select s.idsectie, max(s.denumire)::varchar, sum(s.stimulente), sum(s.stimulente_somaj), sum(s.stimulente_cas),
               sum(s.stimulente_sanatate), sum(s.stimulente_impozit), sum(s.stimulente_nete), sum(s.stimulente_card)
        from :schema.calcul_stat_stimulente(0, p_luna, p_anul) s
        where s.stimulente > 0
        group by s.idsectie order by 2;
end
$$;
