-- calcul_stat_suma: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 40
create or replace function :schema.calcul_stat_suma(p_idsectie integer, p_luna integer, p_anul integer,
        p_tip integer, p_netpecard integer, p_a integer, p_b integer, p_c integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               denumire varchar, prima numeric, prima_somaj numeric, prima_cas numeric, prima_sanatate numeric,
               prima_impozit numeric, prima_nete numeric, prima_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select s.idpers, s.idsectie, s.marca, s.nume, s.prenume, s.functia, s.denumire, s.prima, s.prima_somaj,
               s.prima_cas, s.prima_sanatate, s.prima_impozit, s.prima_nete,
               case when p_netpecard = 1 and s.prima_card_cont > 0 then s.prima_nete
                    else least(s.prima_card_cont, s.prima_nete) end
        from :schema.stat_prime s
        where s.luna = p_luna and s.anul = p_anul and s.tip = case when p_tip = 8 then 8 else 0 end
          and (p_idsectie = 0 or s.idsectie = p_idsectie)
        order by s.nume, s.prenume, s.idpers;
end
$$;

-- step 0001.0008-calcul_sumare.sql, line 61
create or replace function :schema.calcul_stat_suma(p_idsectie integer, p_luna integer, p_anul integer,
        p_tip integer, p_netpecard integer, p_a integer, p_b integer)
returns table (idpers integer, idsectie integer, marca varchar, nume varchar, prenume varchar, functia varchar,
               denumire varchar, prima numeric, prima_somaj numeric, prima_cas numeric, prima_sanatate numeric,
               prima_impozit numeric, prima_nete numeric, prima_card numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query select * from :schema.calcul_stat_suma(p_idsectie, p_luna, p_anul, p_tip, p_netpecard, p_a, p_b, 0);
end
$$;
