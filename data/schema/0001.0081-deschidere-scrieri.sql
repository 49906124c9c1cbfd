-- The month opening writes less for the same rows.
--
-- The employees' rows and their calculation bases keep half of each page free: the opening rewrites
-- every row of both once a month (the seniority, the bases' window), and a row's new version that
-- fits on its own page leaves the indexes as they are (the server's in-place update). Rows written
-- before this step move to such pages at their next change, so a company that had them takes the
-- saving from its second opening on.
--
-- zv_carduri_vechi: a month opening's writes (the transaction that holds the mark 'deschidere',
-- given by the owner's zv_permite_luna_inchisa and committing only with the company moved on)
-- mark no account's amounts stale: its writes of the closing month's pay rows are the month's own
-- sheet stored, and the new month's accounts it writes, those there before included, with their
-- amounts at 0. The lock of the card transfer is still taken as before (a transfer under way
-- refuses the opening's writes, ZV003).
--
-- zv_deschidere_plata: the new month's pay rows' amounts that start at 0 are given in their
-- columns' own types, so that no value is converted for each row; the pay rows already there of
-- the new month (a month opened again) are looked for only when there are any.
--
-- zv_deschidere_conturi: the new month's accounts made for the closing month's that have none
-- look up those there before in one hashed set, whatever the server expects of the rows' number
-- (an estimate of one row made it scan every new account for each one, so that an opening soon
-- after another took seconds for 10,000 accounts).

create or replace function :schema.zv_carduri_vechi() returns trigger language plpgsql as $$
declare
    v_luna integer;
    v_idpers integer[];
    v_lunile integer[];
    v_anii integer[];
begin
    if not pg_catalog.pg_try_advisory_xact_lock_shared(23128, pg_catalog.hashtext(tg_table_schema || '.conturilabanci')) then
        raise exception using errcode = 'ZV003', message = 'Se face chiar acum transferul pe card de pe alt post de lucru; '
            || 'salvati din nou dupa ce acesta se termina.';
    end if;
    -- a month opening's writes: the closing month's sheet, the new month's rows and accounts
    if exists (select from :schema.zv_luna_inchisa_marci m
               where m.tranzactie = pg_catalog.pg_current_xact_id() and m.motiv = 'deschidere') then
        return null;
    end if;
    -- the persons and months changed; a pay row's change of its card columns only is the
    -- transfer's or the cancellation's own write, no pay change
    if tg_op = 'INSERT' then
        select array_agg(idpers), array_agg(luna), array_agg(anul) into v_idpers, v_lunile, v_anii
          from (select distinct idpers, luna, anul from noi) x;
    elsif tg_op = 'DELETE' then
        select array_agg(idpers), array_agg(luna), array_agg(anul) into v_idpers, v_lunile, v_anii
          from (select distinct idpers, luna, anul from vechi) x;
    elsif tg_table_name = 'salarizare' then
        select array_agg(idpers), array_agg(luna), array_agg(anul) into v_idpers, v_lunile, v_anii
          from (select distinct n.idpers, n.luna, n.anul from noi n join vechi o on o.id = n.id
                 where (o.cardlichidare, o.cardavans, o.cardavansco, o.cardprime, o.cardsalariul13)
                       is not distinct from (n.cardlichidare, n.cardavans, n.cardavansco, n.cardprime, n.cardsalariul13)) x;
    else
        select array_agg(idpers), array_agg(luna), array_agg(anul) into v_idpers, v_lunile, v_anii
          from (select idpers, luna, anul from noi union select idpers, luna, anul from vechi) x;
    end if;
    if v_idpers is null then
        return null;
    end if;
    if to_regclass('public.scheme_zovirav') is not null then
        select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = tg_table_schema;
    end if;
    update :schema.conturilabanci c set sume_vechi = true
      from unnest(v_idpers, v_lunile, v_anii) as x(idpers, luna, anul)
     where c.idpers = x.idpers and c.luna = x.luna and c.anul = x.anul and not c.sume_vechi
       and (v_luna is null or v_luna = x.anul * 12 + x.luna)
       and (coalesce(c.sumalichidare, 0) <> 0 or coalesce(c.sumaavans, 0) <> 0 or coalesce(c.sumaprima, 0) <> 0
            or coalesce(c.sumasal13, 0) <> 0 or coalesce(c.sumastimulent, 0) <> 0 or coalesce(c.avansco, 0) <> 0);
    return null;
end
$$;

create or replace function :schema.zv_deschidere_plata(p_luna integer, p_anul integer, p_idpers bigint[], p_ore bigint[])
returns void language plpgsql
security definer set search_path = pg_catalog, public, pg_temp as $$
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
    -- the closing month's values of each employee (his first pay row), his first row of the new
    -- month's leave values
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
        'left join (select distinct on (z.idpers) z.idpers, z.tarifar, z.gratuitati, z.baza2009, z.bazaplora, '
        '                  z.valoarecuponpensie, z.avans, z.pensiiocupationale, z.sumacumul, z.debit_urmator, '
        '                  z.cassperantd, z.cass from :schema.salarizare z where z.luna = $3 and z.anul = $4 '
        '           order by z.idpers, z.id) c on c.idpers = v.idpers '
        'left join (select distinct on (z.idpers) z.idpers, z.zileco, z.avansco, z.sumaco from :schema.salarizare z '
        '           where z.luna = $5 and z.anul = $6 order by z.idpers, z.id) e on e.idpers = v.idpers) v',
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

create or replace function :schema.zv_deschidere_conturi(p_luna integer, p_anul integer) returns void language plpgsql
security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_inchisa constant pg_catalog.int4 := :schema.zv_deschidere_luna(p_luna, p_anul);
    v_anul constant pg_catalog.int4 := (v_inchisa - 1) / 12;
    v_luna constant pg_catalog.int4 := v_inchisa - v_anul * 12;
    v_anul_nou constant pg_catalog.int4 := v_inchisa / 12;
    v_luna_nou constant pg_catalog.int4 := v_inchisa + 1 - v_anul_nou * 12;
begin
    -- the closing month's accounts of people still on file; of two at one bank, the later one
    with src as (select distinct on (c.idpers, c.idbanca) c.idpers, c.idbanca, c.simbol, c.nr_cont
                   from :schema.conturilabanci c join :schema.personal p on p.id = c.idpers
                  where c.luna = v_luna and c.anul = v_anul order by c.idpers, c.idbanca, c.id desc)
    update :schema.conturilabanci n set simbol = src.simbol, nr_cont = src.nr_cont, sumaavans = 0, sumaprima = 0,
           sumasal13 = 0, sumalichidare = 0, sumastimulent = 0
      from src
     where n.idpers = src.idpers and n.idbanca is not distinct from src.idbanca and n.luna = v_luna_nou
       and n.anul = v_anul_nou;
    with src as (select distinct on (c.idpers, c.idbanca) c.idpers, c.idbanca, c.simbol, c.nr_cont
                   from :schema.conturilabanci c join :schema.personal p on p.id = c.idpers
                  where c.luna = v_luna and c.anul = v_anul order by c.idpers, c.idbanca, c.id desc)
    insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, nr_cont, sumaavans, sumaprima, sumasal13,
                                        sumalichidare, sumastimulent)
    select src.idpers, v_luna_nou, v_anul_nou, src.idbanca, src.simbol, src.nr_cont, 0, 0, 0, 0, 0
      from src
     where (src.idpers, src.idbanca is null, coalesce(src.idbanca, 0))
           not in (select n.idpers, n.idbanca is null, coalesce(n.idbanca, 0) from :schema.conturilabanci n
                    where n.luna = v_luna_nou and n.anul = v_anul_nou and n.idpers is not null)
     order by src.idpers, src.idbanca;
end
$$;

alter table :schema.personal set (fillfactor = 50);
alter table :schema.bazacalcul set (fillfactor = 50);
