-- zv_baze_angajator: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 331
create or replace function :schema.zv_baze_angajator(
        p_luna integer, p_anul integer, p_tipsectie integer, p_grupamunca integer, p_tip_asigurat integer,
        p_tasca integer, p_tip_contract integer, p_pensionar boolean, p_efunctionarpublic boolean,
        p_platestesomaj boolean, p_platestecas boolean, p_platestecass boolean, p_plateste_cci boolean,
        p_plateste_fambp boolean, p_plateste_garantare boolean, p_zilecmbfunass integer, p_zile_cml integer,
        p_salbrut numeric, p_suma_cmu numeric, p_suma_cma numeric, p_suma_cmr numeric, p_suma_cmru numeric,
        p_suma_cml numeric, p_suma_st numeric, p_ajutorunitate numeric, p_diferentediurna numeric,
        p_participarelaprofit numeric, p_prima8 numeric, p_plusbazacas numeric, p_baza_somaj numeric,
        p_stimulente numeric, p_scutireog6 numeric, p_cadou_contributii numeric)
returns table (colaborator boolean, grupa integer, baza_bruta numeric, asigurat_cas boolean, baza_cas numeric,
               plusbazacas numeric, baza_cas_fnuass numeric, baza_fambp numeric, grupa_somaj integer,
               baza_somaj numeric, baza_somaj_scutita numeric, baza_garantare numeric, baza_sanatate numeric,
               baza_cci numeric, asigurat_cci boolean, prestatii_cci numeric, indemnizatii_fambp numeric,
               baza_itm numeric, plafon_cas numeric, plafon_cci numeric)
language sql stable as $$
    select b.colaborator, b.grupa, b.baza_bruta, v.platestecas,
           case when v.platestecas then v.ajutorunitate + b.baza_bruta - v.suma_cmu - v.suma_cmru + b.tichet_cadou
                                        - v.scutireog6 else 0 end,
           case when v.platestecas then v.plusbazacas else 0 end,
           -- the part of the sick-leave pension base for the days paid by the health fund
           case when not v.platestecas or b.colaborator or b.zilelucratoare <= 0 then 0
                when :schema.zv_cifra('cas_cm_35_salariu_mediu', v.anul, v.luna) = 1
                then least(v.suma_cma + v.suma_cml, :schema.zv_r(0.35 * b.salmediu * (v.zilecmbfunass + v.zile_cml)
                                                                 / b.zilelucratoare))
                else least(v.suma_cma + v.suma_cml, :schema.zv_r(b.salminim * (v.zilecmbfunass + v.zile_cml)
                                                                 / b.zilelucratoare)) end,
           case when not v.platestecas then 0
                when :schema.zv_cifra('marcaje_contributii_contract', v.anul, v.luna) = 1 then case when v.plateste_fambp then b.fambp else 0 end
                when v.tipsectie = 2 and :schema.zv_cifra('fambp_institutii_fara_indemnizatii', v.anul, v.luna) = 1 and b.indemnizatiifarafambp then 0
                else b.fambp + case when :schema.zv_cifra('fambp_cu_baza_cas_cm', v.anul, v.luna) = 1 then v.plusbazacas else 0 end end,
           b.grupa_somaj,
           case when v.platestesomaj then v.baza_somaj else 0 end,
           case when v.platestesomaj and v.tasca = 2 then v.baza_somaj else 0 end,
           case when :schema.zv_fara_fond_garantare(pr.tipsalarizare) then 0
                when :schema.zv_cifra('marcaje_contributii_contract', v.anul, v.luna) = 1 then case when v.plateste_garantare then b.garantare else 0 end
                else case when b.grupa_somaj = 1 and v.tipsectie <> 2 then v.baza_somaj else 0 end
                     + case when not v.platestesomaj and v.pensionar and :schema.zv_cifra('garantare_pensionari', v.anul, v.luna) = 1
                                 and v.tipsectie <> 2 and coalesce(v.tip_asigurat, 0) <> 4
                            then b.garantare else 0 end end,
           case when v.platestecass then b.baza_bruta else 0 end,
           case when b.in_cci then b.baza_bruta - case when :schema.zv_cifra('marcaje_contributii_contract', v.anul, v.luna) = 0 and b.contributii_la_diurna
                                                      then v.diferentediurna else 0 end
                                    - case when :schema.zv_cifra('cci_cu_stimulente', v.anul, v.luna) = 0 then v.stimulente else 0 end
                else 0 end,
           b.in_cci and v.suma_cma + b.baza_bruta + v.suma_cmr + v.suma_cml > 0,
           v.suma_cma + v.suma_cml,
           v.suma_cmr,
           case when b.colaborator then 0 else v.suma_st + b.baza_bruta end,
           case when :schema.zv_cifra('plafon_cas_angajator_salarii_medii', v.anul, v.luna) > 0 and b.salmediu > 0
                then :schema.zv_cifra('plafon_cas_angajator_salarii_medii', v.anul, v.luna) * :schema.zv_r(b.salmediu) end,
           12 * :schema.zv_r(b.salminim)
    from (select
          p_luna as luna, p_anul as anul, p_tipsectie as tipsectie, p_grupamunca as grupamunca,
          p_tip_asigurat as tip_asigurat, p_tasca as tasca, p_tip_contract as tip_contract,
          p_pensionar as pensionar, p_efunctionarpublic as efunctionarpublic,
          p_platestesomaj as platestesomaj, p_platestecas as platestecas, p_platestecass as platestecass,
          p_plateste_cci as plateste_cci, p_plateste_fambp as plateste_fambp,
          p_plateste_garantare as plateste_garantare, p_zilecmbfunass as zilecmbfunass,
          p_zile_cml as zile_cml, p_salbrut as salbrut, p_suma_cmu as suma_cmu, p_suma_cma as suma_cma,
          p_suma_cmr as suma_cmr, p_suma_cmru as suma_cmru, p_suma_cml as suma_cml, p_suma_st as suma_st,
          p_ajutorunitate as ajutorunitate, p_diferentediurna as diferentediurna,
          p_participarelaprofit as participarelaprofit, p_prima8 as prima8, p_plusbazacas as plusbazacas,
          p_baza_somaj as baza_somaj, p_stimulente as stimulente, p_scutireog6 as scutireog6,
          p_cadou_contributii as cadou_contributii) v
    left join :schema.parametri pr on pr.luna = v.luna and pr.anul = v.anul
    cross join lateral (
        select v.tipsectie in (2, 3, 4) as colaborator,
                     case v.grupamunca when 1 then 1 when 2 then 2 else 3 end as grupa,
                     v.salbrut - v.suma_cma - v.suma_cmr - v.suma_cml
                         - case when coalesce(pr.participare, false) then 0 else v.participarelaprofit end
                         + case when :schema.zv_cifra('baza_bruta_cu_stimulente', v.anul, v.luna) = 1 then v.stimulente else 0 end as baza_bruta,
                     v.cadou_contributii as tichet_cadou,
                     coalesce(pr.salmediu, 0) as salmediu, coalesce(pr.salminim, 0) as salminim,
                     coalesce(pr.zilelucratoare, 0) as zilelucratoare,
                     coalesce(pr.indemnizatiifarafambp, false) as indemnizatiifarafambp,
                     coalesce(pr.contributii_la_diurna, false) as contributii_la_diurna,
                     case when v.platestesomaj
                          then case when not v.efunctionarpublic and coalesce(pr.procentgarantare, 0) <> 0 then 1
                                    else 2 end end as grupa_somaj,
                     v.salbrut + v.ajutorunitate - v.suma_cml - v.suma_cma - v.suma_cmr - v.suma_cmu - v.suma_cmru
                         + v.stimulente - v.prima8
                         - case when coalesce(pr.participare, false) then 0 else v.participarelaprofit end as garantare,
                     case when :schema.zv_cifra('marcaje_contributii_contract', v.anul, v.luna) = 1 then v.plateste_cci
                          else v.platestecass
                               and not (coalesce(pr.ccifaracolaboratori, false) and v.tipsectie = 3)
                               and v.tip_contract <> 5 and coalesce(v.tip_asigurat, 0) <> 4 end as in_cci
        offset 0) b0
    cross join lateral (
        select b0.*, v.ajutorunitate + b0.baza_bruta - v.suma_cmu - v.suma_cmru + b0.tichet_cadou as fambp
        offset 0) b
$$;
