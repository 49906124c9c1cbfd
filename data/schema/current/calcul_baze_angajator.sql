-- calcul_baze_angajator: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0033-viramente-o-citire.sql, line 98
create or replace function :schema.calcul_baze_angajator(p_luna integer, p_anul integer, p_idsectie integer)
returns table (idsal integer, idpers integer, idsectie integer, tipsectie integer, id_punctlucru integer,
               id_centru_cost integer, marca varchar, nume varchar, prenume varchar, colaborator boolean,
               grupa integer, baza_bruta numeric, asigurat_cas boolean, baza_cas numeric, plusbazacas numeric,
               baza_cas_fnuass numeric, baza_fambp numeric, grupa_somaj integer, baza_somaj numeric,
               baza_somaj_scutita numeric, baza_garantare numeric, baza_sanatate numeric, baza_cci numeric,
               asigurat_cci boolean, prestatii_cci numeric, indemnizatii_fambp numeric, baza_itm numeric,
               plafon_cas numeric, plafon_cci numeric)
language sql stable
set jit = off set enable_memoize = off as $$
    select v.idsal, v.idpers, v.idsectie, v.tipsectie, v.id_punctlucru, v.id_centru_cost, v.marca, v.nume,
           v.prenume, b.*
    from :schema.stat_salarii v
    cross join lateral :schema.zv_baze_angajator(
        v.luna, v.anul, v.tipsectie, v.grupamunca, v.tip_asigurat,
        v.tasca, v.tip_contract, v.pensionar, v.efunctionarpublic,
        v.platestesomaj, v.platestecas, v.platestecass, v.plateste_cci,
        v.plateste_fambp, v.plateste_garantare, v.zilecmbfunass,
        v.zile_cml, v.salbrut, v.suma_cmu, v.suma_cma, v.suma_cmr,
        v.suma_cmru, v.suma_cml, v.suma_st, v.ajutorunitate,
        v.diferentediurna, v.participarelaprofit, v.prima8,
        v.plusbazacas, v.baza_somaj, v.stimulente, v.scutireog6,
        v.cadou_contributii) b
    where v.luna = p_luna and v.anul = p_anul
      and (coalesce(p_idsectie, 0) = 0 or v.idsectie = p_idsectie)
    order by v.idsectie, v.nume, v.prenume, v.idpers
$$;
