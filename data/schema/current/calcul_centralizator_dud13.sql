-- calcul_centralizator_dud13: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0037-salariul13.sql, line 150
-- The 13th salary of the month by section, with the gross bases the employer's contributions are
-- charged on: employment contracts and civil servants (efunctionarpublic), work groups 1 to 3
-- (grupamunca; any other group counts as 3).
create or replace function :schema.calcul_centralizator_dud13(p_luna integer, p_anul integer)
returns table (idsectie integer, nume varchar, numar bigint, suma_bruta numeric, somaj numeric, pensii numeric,
               sanatate numeric, impozit numeric, card numeric, rest numeric, rest_fara_card numeric,
               brut_contracte numeric, brut_functionari numeric, brut_grupa1 numeric, brut_grupa2 numeric,
               brut_grupa3 numeric)
language sql stable as $$
    select x.idsectie, max(x.denumire)::varchar, count(*), sum(x.suma_bruta), sum(x.somaj), sum(x.pensii),
           sum(x.sanatate), sum(x.impozit), sum(x.card), sum(x.rest), sum(x.rest_fara_card),
           coalesce(sum(x.suma_bruta) filter (where not x.efunctionarpublic), 0),
           coalesce(sum(x.suma_bruta) filter (where x.efunctionarpublic), 0),
           coalesce(sum(x.suma_bruta) filter (where x.grupamunca = 1), 0),
           coalesce(sum(x.suma_bruta) filter (where x.grupamunca = 2), 0),
           coalesce(sum(x.suma_bruta) filter (where x.grupamunca not in (1, 2)), 0)
    from :schema.calcul_stat_dud13(0, p_luna, p_anul) x
    group by x.idsectie
    order by max(x.denumire), x.idsectie
$$;
