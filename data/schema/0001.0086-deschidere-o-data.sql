-- The month opening's writes without work done for each row that can be done once:
--   zv_intreg gives a whole number as it is (a value of scale 0, such as every amount of a pay
--   row's whole-lei columns) without the test of a half, the same value as before;
--   zv_plata_libera is computed once when a statement starts, where the triggers of the payroll's
--   rows take it as their condition (immutable, so that the server evaluates it when it prepares
--   the condition rather than for each row; it is called nowhere else, and the condition is
--   prepared again for every statement, so that the session's user and the group's members are
--   those of the statement);
--   the new month's pay rows are sorted in the order given before the columns that start at 0 are
--   added to them, so that the sort carries 20 columns rather than 110.

-- A whole number as the opening rounds it: half to even, an empty value 0.
create or replace function :schema.zv_intreg(p numeric) returns numeric language sql immutable as $$
    select case when p is null then 0
                when pg_catalog.scale(p) = 0 then p
                when pg_catalog.abs(p - pg_catalog.trunc(p)) = 0.5 and pg_catalog.mod(pg_catalog.trunc(p), 2) = 0
                    then pg_catalog.trunc(p)
                else pg_catalog.round(p) end
$$;

-- Whether the session is the payroll side's (or the server's administrator's): the condition of
-- the triggers zv_plata_paza, evaluated once as each statement starts.
create or replace function :schema.zv_plata_libera() returns boolean language sql immutable as $$
    select pg_catalog.to_regrole('norvalesalarizare') is null
           or pg_catalog.pg_has_role(session_user, 'norvalesalarizare', 'member')
$$;

create or replace function :schema.zv_deschidere_plata(p_luna integer, p_anul integer, p_idpers bigint[], p_ore bigint[])
returns void language plpgsql
security definer set search_path = pg_catalog, public, pg_temp set work_mem = '64MB' as $$
declare
    v_inchisa constant pg_catalog.int4 := :schema.zv_deschidere_luna(p_luna, p_anul);
    v_anul constant pg_catalog.int4 := (v_inchisa - 1) / 12;
    v_luna constant pg_catalog.int4 := v_inchisa - v_anul * 12;
    v_anul_nou constant pg_catalog.int4 := v_inchisa / 12;
    v_luna_nou constant pg_catalog.int4 := v_inchisa + 1 - v_anul_nou * 12;
    v_pastrareavans pg_catalog.bool;
    v_tip pg_catalog.int4;
    v_pastrezpensii pg_catalog.bool;
    v_valori pg_catalog.text;
    -- the pay row's columns that start the new month at 0
    v_zero constant pg_catalog.text[] := array[
        'cs_st', 'imp_st', 'oreinvoire', 'orenemotivate', 'orenoapte', 'sumanoapte', 'orestopproductie',
        'sumastopproducetie', 'spor1', 'spor2', 'oresup1', 'oresup2', 'sumaoresuplimentare', 'zilecmu', 'zilecmbfunass',
        'zilecmfambp', 'zilecmriscu', 'zileconeefectuat', 'zilecfs', 'zilecmneplatit', 'zilecmfarasomaj',
        'sumacmfarasomaj', 'suma_cmu', 'suma_cma', 'suma_cmr', 'zile_crestere_copil', 'ore_invoire_retribuite', 'zlp',
        'surplus_co', 'ziledelegatie', 'diferentediurna', 'zilenel', 'zi_avans', 'ziuaacordariiavansco', 'min_acord',
        'suma_min_acord', 'min_regie', 'suma_min_regie', 'min_pauza', 'orelucrate_regie', 'randament', 'bonus',
        'sumaacord', 'tichete_cadou', 'tichete_cadou_salariati', 'numartichete', 'nrtichete_avans', 'tichete_retinute',
        'suma_tichete_compensate', 'primabruta', 'primaneta', 'prima8', 'prima10', 'salariul13', 'salariul13net',
        'diferente', 'participarelaprofit', 'primaneimpozabila', 'ajutordeces', 'ajutorunitate', 'sumacursuri',
        'venitaltaunitate', 'altededuceri', 'cardlichidare', 'cardavans', 'cardavansco', 'cardprime', 'cardsalariul13',
        'salbaza', 'salbazalucrat', 'salbrut', 'drepturibrute', 'somaj', 'cas', 'cass', 'cassperantv', 'venitnet',
        'deducere', 'venitdebaza', 'impozit', 'salnet', 'sporuri', 'retineri', 'restplata', 'seflucrat', 'tb',
        'debit_impozit', 'debit_cas', 'debit_somaj', 'debit_urmator', 'difsimultan', 'difrural'];
    v_zero_valori pg_catalog.text;
    v_zero_atribuiri pg_catalog.text;
    v_are_noi pg_catalog.bool;
begin
    select coalesce(p.pastrareavans, false) into v_pastrareavans from :schema.parametri p
     where p.luna = v_luna and p.anul = v_anul order by p.id limit 1;
    select coalesce(p.tipsalarizare, 0), coalesce(p.pastrezpensii, false) into v_tip, v_pastrezpensii
      from :schema.parametri p where p.luna = v_luna_nou and p.anul = v_anul_nou;
    v_pastrareavans := coalesce(v_pastrareavans, false);
    v_pastrezpensii := coalesce(v_pastrezpensii, false);
    -- each 0 in its column's type: a constant the insert takes as it is
    select pg_catalog.string_agg(pg_catalog.format('cast(%s as %s)', case when z.c in ('cs_st', 'imp_st') then 'false' else '0' end,
                                                   pg_catalog.format_type(a.atttypid, a.atttypmod)), ', ' order by z.n),
           pg_catalog.string_agg(pg_catalog.format('%I = %s', z.c, case when z.c in ('cs_st', 'imp_st') then 'false' else '0' end),
                                 ', ' order by z.n)
      into v_zero_valori, v_zero_atribuiri
      from pg_catalog.unnest(v_zero) with ordinality z(c, n)
      join pg_catalog.pg_attribute a on a.attrelid = ':schema.salarizare'::pg_catalog.regclass and a.attname = z.c
                                     and a.attnum > 0 and not a.attisdropped;
    -- the new month has pay rows already only when it is opened again: without any, no join with
    -- them and no test of each employee's absence (his leave values start at 0)
    v_are_noi := exists (select from :schema.salarizare s where s.luna = v_luna_nou and s.anul = v_anul_nou);
    -- the closing month's values of each employee, the new month's leave values: his pay row of
    -- each month (one at most, the key anul, luna, idpers), found by that key
    v_valori := pg_catalog.format(
        '(select v.k, v.idpers, v.ore, :schema.zv_intreg(c.tarifar) as tarifar, :schema.zv_intreg(c.gratuitati) as grat, '
        ':schema.zv_intreg(c.baza2009) as b2009, :schema.zv_intreg(c.bazaplora) as plora, '
        ':schema.zv_intreg(c.valoarecuponpensie) as cupon, '
        'case when $7 then :schema.zv_intreg(c.avans) else 0 end as avans, '
        'case when $8 then :schema.zv_intreg(c.pensiiocupationale) else 0 end as pensii, '
        ':schema.zv_intreg(c.sumacumul) as cumul, :schema.zv_intreg(c.debit_urmator) as debit, '
        'case when pg_catalog.lower(pg_catalog.btrim(coalesce(h.casigvirat::pg_catalog.text, %L))) in (%L, %L, %L) then 0 '
        'else :schema.zv_intreg(c.cassperantd) + :schema.zv_intreg(c.cass) end as cassd, '
        '%s '
        'from rows from (pg_catalog.unnest($1::pg_catalog.int8[]), pg_catalog.unnest($2::pg_catalog.int8[])) '
        '     with ordinality as v(idpers, ore, k) '
        'join :schema.personal p on p.id = v.idpers '
        'left join :schema.casesanatate h on h.id = p.idcasaasigurari '
        'left join :schema.salarizare c on c.idpers = v.idpers and c.luna = $3 and c.anul = $4 %s) v',
        '', 'true', 't', '1',
        case when v_are_noi then 'greatest(:schema.zv_intreg(e.zileco), 0) as zileco, '
                                 'greatest(:schema.zv_intreg(e.avansco), 0) as avansco, '
                                 'greatest(:schema.zv_intreg(e.sumaco), 0) as sumaco'
             else '0::pg_catalog.numeric as zileco, 0::pg_catalog.numeric as avansco, 0::pg_catalog.numeric as sumaco' end,
        case when v_are_noi then 'left join :schema.salarizare e on e.idpers = v.idpers and e.luna = $5 and e.anul = $6'
             else '' end);
    -- those there already filled in one statement, the missing ones inserted filled in another,
    -- in the order given
    if v_are_noi then
        execute pg_catalog.format(
            'update :schema.salarizare s set orelucrate = v.ore, tarifar = v.tarifar, gratuitati = v.grat, baza2009 = v.b2009, '
            'bazaplora = v.plora, valoarecuponpensie = v.cupon, avans = v.avans, pensiiocupationale = v.pensii, '
            '%sdebit_anterior = v.debit, cassperantd = v.cassd, zileco = v.zileco, avansco = v.avansco, sumaco = v.sumaco, '
            '%s from %s where s.idpers = v.idpers and s.luna = $5 and s.anul = $6',
            case when v_tip = 7 then 'sumacumul = v.cumul, ' else '' end, v_zero_atribuiri, v_valori)
            using p_idpers, p_ore, v_luna, v_anul, v_luna_nou, v_anul_nou, v_pastrareavans, v_pastrezpensii;
    end if;
    execute pg_catalog.format(
        'insert into :schema.salarizare (idpers, luna, anul, orelucrate, tarifar, gratuitati, baza2009, bazaplora, '
        'valoarecuponpensie, avans, pensiiocupationale, %sdebit_anterior, cassperantd, zileco, avansco, sumaco, %s) '
        'select v.idpers, $5, $6, v.ore, v.tarifar, v.grat, v.b2009, v.plora, v.cupon, v.avans, v.pensii, %sv.debit, '
        'v.cassd, v.zileco, v.avansco, v.sumaco, %s from (select * from %s '
        '%s order by v.k offset 0) v',
        case when v_tip = 7 then 'sumacumul, ' else '' end, pg_catalog.array_to_string(v_zero, ', '),
        case when v_tip = 7 then 'v.cumul, ' else '' end, v_zero_valori, v_valori,
        case when v_are_noi
             then 'where not exists (select 1 from :schema.salarizare s where s.idpers = v.idpers and s.luna = $5 and s.anul = $6)'
             else '' end)
        using p_idpers, p_ore, v_luna, v_anul, v_luna_nou, v_anul_nou, v_pastrareavans, v_pastrezpensii;
end
$$;
