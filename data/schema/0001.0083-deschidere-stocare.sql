-- The month opening's writes of the pay rows cost less.
--
-- zv_deschidere_rezultate gives back what the bases read in the same order as before (the
-- sections' order, and in each section the sheet's), sorted by each row's number in the sheet
-- rather than by the employees' ordering number, names and ids again: the sheet comes already in
-- that order within each section. It and zv_deschidere_plata run with the memory of the pay
-- sheet's functions (work_mem 64 MB), so that the rows the statements' rules read (the old and new
-- versions of 10,000 pay rows) and the sort of the new month's rows stay in memory rather than
-- being written to disk.
--
-- zv_deschidere_plata finds each employee's pay row of the closing month and of the new month by
-- the pay rows' key (anul, luna, idpers; one row at most each), which the server looks up by its
-- index or joins by hash whatever it expects of the months' numbers of rows: the first pay row of
-- each employee picked out of every row of the month could not be looked up so, and with the
-- estimate of one row (a month opened right after another, before the server's statistics know
-- the new month's rows) the whole month was scanned again for each employee (4 to 5 s for 10,000).
--
-- The pay rows keep half of each page free: the opening's store rewrites every row of the closing
-- month once, and a row's new version that fits on its own page leaves the three indexes as they
-- are (the server's in-place update). Rows written before this step move to such pages at their
-- next change.

create or replace function :schema.zv_deschidere_rezultate(p_luna integer, p_anul integer, p_ordonare integer)
returns table (idpers bigint, orelucrate numeric, ore_invoire_retribuite numeric, zileco numeric, zilecmu numeric,
               zilecmbfunass numeric, zilecmfambp numeric, zilecmriscu numeric, zlp numeric, zile_st numeric,
               zile_crestere_copil numeric, orepezi numeric, cs_st boolean, salbrut numeric, stimulente numeric,
               bazaco numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp set work_mem = '64MB' as $$
declare
    v_inchisa constant pg_catalog.int4 := :schema.zv_deschidere_luna(p_luna, p_anul);
    v_sectii pg_catalog.int4[];
    v_coloane pg_catalog.text;
    v_zile constant pg_catalog.text[] := array['orelucrate', 'ore_invoire_retribuite', 'zileco', 'zilecmu',
        'zilecmbfunass', 'zilecmfambp', 'zilecmriscu', 'zlp', 'zile_st', 'zile_crestere_copil'];
begin
    v_sectii := array(select s.id from :schema.sectii s where coalesce(s.tip, 0) <> 0 order by s.denumire, s.id);
    -- every same-named column of the sheet, and the five the pay rows keep under other names
    select pg_catalog.string_agg(pg_catalog.format('%I = r.%I', a.attname, a.attname), ', ' order by a.attnum)
      into v_coloane
      from pg_catalog.pg_attribute a
     where a.attrelid = ':schema.stat_salarii'::pg_catalog.regclass and a.attnum > 0 and not a.attisdropped
       and a.attname operator(pg_catalog.~) '^[A-Za-z_][A-Za-z0-9_]*$'
       and a.attname <> all (array['id', 'idpers', 'luna', 'anul', 'spor1', 'spor2', 'sumaoresuplimentare',
                                   'salbazalucrat', 'pensiiocupationale']::pg_catalog.name[])
       and exists (select from pg_catalog.pg_attribute b
                   where b.attrelid = ':schema.salarizare'::pg_catalog.regclass and b.attname = a.attname
                     and b.attnum > 0 and not b.attisdropped);
    -- the sheet stored by the statement that computes it; every row of the sheet is a pay row of
    -- the month, so each finds its own; what the bases read given back in the sheet's order: the
    -- sections' order, and in each section the order the sheet gives its rows (their number in it)
    return query execute pg_catalog.format(
        'with u as (update :schema.salarizare s set %s%sspor1 = :schema.zv_intreg(r.sporuri1), '
        'spor2 = :schema.zv_intreg(r.sporuri2), sumaoresuplimentare = :schema.zv_intreg(r.sumaoresuplim), '
        'salbazalucrat = :schema.zv_intreg(r.salbazalucrat), pensiiocupationale = :schema.zv_intreg(r.pensieocupationala) '
        'from :schema.calcul_stat_sectii($1, $2, $3, $4) with ordinality r where s.idpers = r.idpers and s.luna = $2 '
        'and s.anul = $3 returning r.idpers, r.idsectie, r.ordinality as nr, %s, r.orepezi, r.cs_st, r.salbrut, '
        'r.stimulente, r.bazaco) '
        'select u.idpers::pg_catalog.int8, %s, u.orepezi::pg_catalog.numeric, u.cs_st::pg_catalog.bool, '
        'u.salbrut::pg_catalog.numeric, u.stimulente::pg_catalog.numeric, u.bazaco::pg_catalog.numeric from u '
        'join pg_catalog.unnest($1) with ordinality k(id, n) on k.id = u.idsectie '
        'order by k.n, u.nr',
        coalesce(v_coloane, ''), case when v_coloane is null then '' else ', ' end,
        (select pg_catalog.string_agg('r.' || pg_catalog.quote_ident(c.nume), ', ' order by c.n)
           from pg_catalog.unnest(v_zile) with ordinality c(nume, n)),
        (select pg_catalog.string_agg('u.' || pg_catalog.quote_ident(c.nume) || '::pg_catalog.numeric', ', ' order by c.n)
           from pg_catalog.unnest(v_zile) with ordinality c(nume, n)))
        using v_sectii, (v_inchisa - ((v_inchisa - 1) / 12) * 12), (v_inchisa - 1) / 12, p_ordonare;
end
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
        'greatest(:schema.zv_intreg(e.zileco), 0) as zileco, '
        'greatest(:schema.zv_intreg(e.avansco), 0) as avansco, '
        'greatest(:schema.zv_intreg(e.sumaco), 0) as sumaco '
        'from rows from (pg_catalog.unnest($1::pg_catalog.int8[]), pg_catalog.unnest($2::pg_catalog.int8[])) '
        '     with ordinality as v(idpers, ore, k) '
        'join :schema.personal p on p.id = v.idpers '
        'left join :schema.casesanatate h on h.id = p.idcasaasigurari '
        'left join :schema.salarizare c on c.idpers = v.idpers and c.luna = $3 and c.anul = $4 '
        'left join :schema.salarizare e on e.idpers = v.idpers and e.luna = $5 and e.anul = $6) v',
        '', 'true', 't', '1');
    -- those there already filled in one statement, the missing ones inserted filled in another,
    -- in the order given
    if exists (select from :schema.salarizare s where s.luna = v_luna_nou and s.anul = v_anul_nou) then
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
        'v.cassd, v.zileco, v.avansco, v.sumaco, %s from %s '
        'where not exists (select 1 from :schema.salarizare s where s.idpers = v.idpers and s.luna = $5 and s.anul = $6) '
        'order by v.k',
        case when v_tip = 7 then 'sumacumul, ' else '' end, pg_catalog.array_to_string(v_zero, ', '),
        case when v_tip = 7 then 'v.cumul, ' else '' end, v_zero_valori, v_valori)
        using p_idpers, p_ore, v_luna, v_anul, v_luna_nou, v_anul_nou, v_pastrareavans, v_pastrezpensii;
end
$$;

alter table :schema.salarizare set (fillfactor = 50);
