-- The employer's bases of the months before the payroll engine's own period (2009 on), as the
-- transfers computed them: the incentives paid apart enter the gross the bases start from only from
-- 2008, and the sick-leave contribution's (CCI) base leaves them out before October 2008. Every other
-- rule is that of step 0001.0015.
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
           v.prenume, b.colaborator, b.grupa, b.baza_bruta, v.platestecas,
           case when v.platestecas then v.ajutorunitate + b.baza_bruta - v.suma_cmu - v.suma_cmru + b.tichet_cadou
                                        - v.scutireog6 else 0 end,
           case when v.platestecas then v.plusbazacas else 0 end,
           -- the part of the sick-leave pension base for the days paid by the health fund
           case when not v.platestecas or b.colaborator or b.zilelucratoare <= 0 then 0
                when v.anul >= 2011
                then least(v.suma_cma + v.suma_cml, :schema.zv_r(0.35 * b.salmediu * (v.zilecmbfunass + v.zile_cml)
                                                                 / b.zilelucratoare))
                else least(v.suma_cma + v.suma_cml, :schema.zv_r(b.salminim * (v.zilecmbfunass + v.zile_cml)
                                                                 / b.zilelucratoare)) end,
           case when not v.platestecas then 0
                when v.anul >= 2012 then case when v.plateste_fambp then b.fambp else 0 end
                when v.tipsectie = 2 and v.anul * 100 + v.luna >= 201107 and b.indemnizatiifarafambp then 0
                else b.fambp + case when v.anul between 2008 and 2010 then v.plusbazacas else 0 end end,
           b.grupa_somaj,
           case when v.platestesomaj then v.baza_somaj else 0 end,
           case when v.platestesomaj and v.tasca = 2 then v.baza_somaj else 0 end,
           case when v.anul >= 2012 then case when v.plateste_garantare then b.garantare else 0 end
                else case when b.grupa_somaj = 1 and v.tipsectie <> 2 then v.baza_somaj else 0 end
                     + case when not v.platestesomaj and v.pensionar and v.anul * 100 + v.luna >= 200906
                                 and v.tipsectie <> 2 and coalesce(v.tip_asigurat, 0) <> 4
                            then b.garantare else 0 end end,
           case when v.platestecass then b.baza_bruta else 0 end,
           case when b.in_cci then b.baza_bruta - case when v.anul < 2012 and b.contributii_la_diurna
                                                      then v.diferentediurna else 0 end
                                    - case when v.anul * 100 + v.luna < 200810 then v.stimulente else 0 end
                else 0 end,
           b.in_cci and v.suma_cma + b.baza_bruta + v.suma_cmr + v.suma_cml > 0,
           v.suma_cma + v.suma_cml,
           v.suma_cmr,
           case when b.colaborator then 0 else v.suma_st + b.baza_bruta end,
           case when v.anul * 100 + v.luna between 201101 and 201701 and b.salmediu > 0
                then 5 * :schema.zv_r(b.salmediu) end,
           12 * :schema.zv_r(b.salminim)
    from :schema.stat_salarii v
    left join :schema.parametri pr on pr.luna = v.luna and pr.anul = v.anul
    cross join lateral (
        select v.tipsectie in (2, 3, 4) as colaborator,
                     case v.grupamunca when 1 then 1 when 2 then 2 else 3 end as grupa,
                     v.salbrut - v.suma_cma - v.suma_cmr - v.suma_cml
                         - case when coalesce(pr.participare, false) then 0 else v.participarelaprofit end
                         + case when v.anul >= 2008 then v.stimulente else 0 end as baza_bruta,
                     v.cadou_contributii as tichet_cadou,
                     coalesce(pr.salmediu, 0) as salmediu, coalesce(pr.salminim, 0) as salminim,
                     coalesce(pr.zilelucratoare, 0) as zilelucratoare,
                     coalesce(pr.indemnizatiifarafambp, false) as indemnizatiifarafambp,
                     coalesce(pr.contributii_la_diurna, false) as contributii_la_diurna,
                     case when v.platestesomaj
                          then case when not v.efunctionarpublic and coalesce(pr.procentgarantare, 0) <> 0 then 1
                                    else 2 end end as grupa_somaj,
                     v.salbrut + v.ajutorunitate - v.suma_cml - v.suma_cma - v.suma_cmr + v.stimulente - v.prima8
                         - case when coalesce(pr.participare, false) then 0 else v.participarelaprofit end as garantare,
                     case when v.anul >= 2012 then v.plateste_cci
                          else v.platestecass
                               and not (coalesce(pr.ccifaracolaboratori, false) and v.tipsectie = 3)
                               and v.tip_contract <> 5 and coalesce(v.tip_asigurat, 0) <> 4 end as in_cci
        offset 0) b0
    cross join lateral (
        select b0.*, v.ajutorunitate + b0.baza_bruta - v.suma_cmu - v.suma_cmru + b0.tichet_cadou as fambp
        offset 0) b
    where v.luna = p_luna and v.anul = p_anul
      and (coalesce(p_idsectie, 0) = 0 or v.idsectie = p_idsectie)
    order by v.idsectie, v.nume, v.prenume, v.idpers
$$;
