-- The month opening's writes of the payroll's part of the pay rows are the owner's: the closing
-- month's results stored in its pay rows, the next month's pay rows, the kept deductions and the
-- bank accounts' amounts are written by the owner's functions below, each computing what it writes
-- on the server from the company's rows, so that the mark 'deschidere' of zv_permite_luna_inchisa
-- lets no client write an amount of his own choosing. The rule zv_plata_paza no longer lifts
-- itself for that mark: a user who is no member of norvalesalarizare (the personnel user) writes
-- none of those amounts himself, in a month opening or out of it (42501); the owner's functions
-- pass as before (current_user the tables' owner).
--
-- Each function acts only inside the caller's month opening: a transaction that holds the mark
-- 'deschidere' (given only to the kinds of user who open the month, and committing only with the
-- company moved to its next month), on the closing month the mark recorded and the month after.
-- Each is given the closing month (luna, anul) and checks it against the mark's.
--   zv_deschidere_rezultate(ordonare)  the pay sheet of the closing month (calcul_stat_sectii of
--                                       every section of a type other than 0, in the sections'
--                                       order) stored in its pay rows by the statement that computes
--                                       it (every same-named column and the five stored under other
--                                       names), giving back what the opening's bases read;
--   zv_deschidere_plata(idpers, ore)   the next month's pay rows of the employees given, in that
--                                       order, with the hours the opening gives them: the closing
--                                       month's carried values, the amounts that start at 0;
--   zv_deschidere_retineri()            the next month's deductions of the kept types;
--   zv_deschidere_conturi()             the next month's bank accounts, their amounts at 0.
-- The values are the opening's: whole amounts rounded half to even (zv_intreg), an empty value
-- taken as 0.

-- A whole number as the opening rounds it: half to even, an empty value 0.
create or replace function :schema.zv_intreg(p numeric) returns numeric language sql immutable as $$
    select case when p is null then 0
                when pg_catalog.abs(p - pg_catalog.trunc(p)) = 0.5 and pg_catalog.mod(pg_catalog.trunc(p), 2) = 0
                    then pg_catalog.trunc(p)
                else pg_catalog.round(p) end
$$;

-- The closing month `p_luna`/`p_anul` (as anul * 12 + luna) of the caller's month opening, or a
-- refusal: the transaction holds the mark 'deschidere' of that month (of any month only where the
-- owner does not read the company list, whose mark has none).
create or replace function :schema.zv_deschidere_luna(p_luna integer, p_anul integer) returns integer language plpgsql
security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_marca record;
begin
    if not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false)
       and (pg_catalog.to_regrole('norvalemodificare') is null
            or not pg_catalog.pg_has_role(session_user, 'norvalemodificare', 'member')) then
        raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
    end if;
    select m.luna_firmei into v_marca from :schema.zv_luna_inchisa_marci m
     where m.tranzactie = pg_catalog.pg_current_xact_id() and m.motiv = 'deschidere';
    if not found or p_luna is null or p_anul is null or p_luna not between 1 and 12
       or v_marca.luna_firmei <> p_anul * 12 + p_luna then
        raise exception 'Sumele salarizarii lunii noi se scriu numai in deschiderea lunii.' using errcode = '42501';
    end if;
    return p_anul * 12 + p_luna;
end
$$;

create or replace function :schema.zv_deschidere_rezultate(p_luna integer, p_anul integer, p_ordonare integer)
returns table (idpers bigint, orelucrate numeric, ore_invoire_retribuite numeric, zileco numeric, zilecmu numeric,
               zilecmbfunass numeric, zilecmfambp numeric, zilecmriscu numeric, zlp numeric, zile_st numeric,
               zile_crestere_copil numeric, orepezi numeric, cs_st boolean, salbrut numeric, stimulente numeric,
               bazaco numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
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
    -- the month, so each finds its own; what the bases read given back in the sheet's order
    return query execute pg_catalog.format(
        'with u as (update :schema.salarizare s set %s%sspor1 = :schema.zv_intreg(r.sporuri1), '
        'spor2 = :schema.zv_intreg(r.sporuri2), sumaoresuplimentare = :schema.zv_intreg(r.sumaoresuplim), '
        'salbazalucrat = :schema.zv_intreg(r.salbazalucrat), pensiiocupationale = :schema.zv_intreg(r.pensieocupationala) '
        'from :schema.calcul_stat_sectii($1, $2, $3, $4) r where s.idpers = r.idpers and s.luna = $2 and s.anul = $3 '
        'returning r.idpers, r.idsectie, r.ordine, r.nume, r.prenume, %s, r.orepezi, r.cs_st, r.salbrut, r.stimulente, '
        'r.bazaco) '
        'select u.idpers::pg_catalog.int8, %s, u.orepezi::pg_catalog.numeric, u.cs_st::pg_catalog.bool, '
        'u.salbrut::pg_catalog.numeric, u.stimulente::pg_catalog.numeric, u.bazaco::pg_catalog.numeric from u '
        'join pg_catalog.unnest($1) with ordinality k(id, n) on k.id = u.idsectie '
        'order by k.n, %su.nume, u.prenume, u.idpers',
        coalesce(v_coloane, ''), case when v_coloane is null then '' else ', ' end,
        (select pg_catalog.string_agg('r.' || pg_catalog.quote_ident(c.nume), ', ' order by c.n)
           from pg_catalog.unnest(v_zile) with ordinality c(nume, n)),
        (select pg_catalog.string_agg('u.' || pg_catalog.quote_ident(c.nume) || '::pg_catalog.numeric', ', ' order by c.n)
           from pg_catalog.unnest(v_zile) with ordinality c(nume, n)),
        case when p_ordonare = 1 then 'u.ordine, ' else '' end)
        using v_sectii, (v_inchisa - ((v_inchisa - 1) / 12) * 12), (v_inchisa - 1) / 12, p_ordonare;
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
    select pg_catalog.string_agg(case when c in ('cs_st', 'imp_st') then 'false' else '0' end, ', '),
           pg_catalog.string_agg(pg_catalog.format('%I = %s', c, case when c in ('cs_st', 'imp_st') then 'false' else '0' end), ', ')
      into v_zero_valori, v_zero_atribuiri from pg_catalog.unnest(v_zero) c;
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
    execute pg_catalog.format(
        'update :schema.salarizare s set orelucrate = v.ore, tarifar = v.tarifar, gratuitati = v.grat, baza2009 = v.b2009, '
        'bazaplora = v.plora, valoarecuponpensie = v.cupon, avans = v.avans, pensiiocupationale = v.pensii, '
        '%sdebit_anterior = v.debit, cassperantd = v.cassd, zileco = v.zileco, avansco = v.avansco, sumaco = v.sumaco, '
        '%s from %s where s.idpers = v.idpers and s.luna = $5 and s.anul = $6',
        case when v_tip = 7 then 'sumacumul = v.cumul, ' else '' end, v_zero_atribuiri, v_valori)
        using p_idpers, p_ore, v_luna, v_anul, v_luna_nou, v_anul_nou, v_pastrareavans, v_pastrezpensii;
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

create or replace function :schema.zv_deschidere_retineri(p_luna integer, p_anul integer) returns void language plpgsql
security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_inchisa constant pg_catalog.int4 := :schema.zv_deschidere_luna(p_luna, p_anul);
    v_anul constant pg_catalog.int4 := (v_inchisa - 1) / 12;
    v_luna constant pg_catalog.int4 := v_inchisa - v_anul * 12;
    v_anul_nou constant pg_catalog.int4 := v_inchisa / 12;
    v_luna_nou constant pg_catalog.int4 := v_inchisa + 1 - v_anul_nou * 12;
begin
    delete from :schema.persoaneretineri r
     where r.luna = v_luna_nou and r.anul = v_anul_nou and r.idpers in (select p.id from :schema.personal p);
    insert into :schema.persoaneretineri (idpers, luna, anul, idretinere, procent, suma)
    select r.idpers, v_luna_nou, v_anul_nou, :schema.zv_intreg(r.idretinere), coalesce(r.procent, 0), :schema.zv_intreg(r.suma)
      from :schema.persoaneretineri r
     where r.luna = v_luna and r.anul = v_anul and r.idpers in (select p.id from :schema.personal p)
       and r.idretinere in (select t.id from :schema.retineri t where t.sepastreaza)
     order by r.idpers, r.id;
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
     where not exists (select 1 from :schema.conturilabanci n where n.idpers = src.idpers
                         and n.idbanca is not distinct from src.idbanca and n.luna = v_luna_nou and n.anul = v_anul_nou)
     order by src.idpers, src.idbanca;
end
$$;

-- The rule of step 0001.0075 without the month opening's mark: a takeover (an administrator's)
-- passes; the month opening's amounts are written by the owner's functions above.
create or replace function :schema.zv_plata_paza() returns trigger language plpgsql
set search_path = pg_catalog, pg_temp as $$
declare
    v_liberi pg_catalog.text[];
    -- the row's identity: given by a new row, never changed
    v_cheie constant pg_catalog.text[] := array['id', 'idpers', 'luna', 'anul', 'idsalarizare', 'idretinere'];
    v_nou pg_catalog.jsonb;
    v_vechi pg_catalog.jsonb;
    v_camp record;
begin
    if pg_catalog.to_regrole('norvalesalarizare') is null
       or pg_catalog.pg_has_role(session_user, 'norvalesalarizare', 'member')
       or current_user = (select pg_catalog.pg_get_userbyid(c.relowner) from pg_catalog.pg_class c where c.oid = tg_relid) then
        return case when tg_op = 'DELETE' then old else new end;
    end if;
    v_nou := case when tg_op = 'DELETE' then null else pg_catalog.to_jsonb(new) end;
    v_vechi := case when tg_op = 'INSERT' then null else pg_catalog.to_jsonb(old) end;
    -- a takeover (an administrator's)
    if exists (select from :schema.zv_luna_inchisa_marci m
               where m.tranzactie = pg_catalog.pg_current_xact_id() and m.motiv = 'preluare') then
        return case when tg_op = 'DELETE' then old else new end;
    end if;
    -- the columns of the pay row the personnel side changes
    v_liberi := case tg_table_name
        when 'salarizare' then array['tarifar', 'orelucrate', 'orelucrate_regie', 'procrealizari', 'min_acord',
            'min_regie', 'min_pauza', 'randament', 'normalunii', 'orenoapte', 'oreinvoire', 'ore_invoire_retribuite',
            'zlp', 'zilecfs', 'orenemotivate', 'oresup1', 'oresup2', 'oresd', 'ore_suplimentare_neplatite', 'zilenel',
            'ziledelegatie', 'orestopproductie', 'orel329', 'zile_crestere_copil', 'zilecmneplatit', 'zilecmfarasomaj',
            'ore_penalizate', 'oreavans', 'zile_st', 'zileco', 'ziuaacordariiavansco', 'zileconeefectuat', 'zilecmu',
            'zilecmbfunass', 'zilecmfambp', 'zilecmriscu', 'zile_cml', 'oreplora', 'oreplora1', 'oreplora2',
            'idgrilaplora', 'idgrilaplora1', 'idgrilaplora2', 'orecumul', 'orecumul1', 'orecumul2', 'idgrilacumul',
            'idgrilacumul1', 'idgrilacumul2', 'oregarda1', 'oregarda2', 'oremasterat', 'orepsiho', 'startco',
            'sfarsitco', 'pensiiocupationale', 'baza2009', 'participarelaprofit', 'prima8', 'bazaplora', 'bazacumul',
            'valoarecuponpensie']
        when 'conturilabanci' then array['idbanca', 'simbol', 'nr_cont', 'sume_vechi']
        else array[]::pg_catalog.text[] end;
    if tg_op = 'DELETE' then
        -- the rows of a gone employee, deduction type or pay row
        if (v_vechi ? 'idpers'
            and not exists (select from :schema.personal p where p.id = (v_vechi ->> 'idpers')::pg_catalog.int8))
           or (tg_table_name = 'persoaneretineri'
               and not exists (select from :schema.retineri r where r.id = (v_vechi ->> 'idretinere')::pg_catalog.int8))
           or (tg_table_name = 'tichete'
               and not exists (select from :schema.salarizare s join :schema.personal p on p.id = s.idpers
                               where s.id = (v_vechi ->> 'idsalarizare')::pg_catalog.int8)) then
            return old;
        end if;
        -- the data repair: a pay row of an employee's month that has an earlier one
        if tg_table_name = 'salarizare'
           and exists (select from :schema.zv_luna_inchisa_marci m
                       where m.tranzactie = pg_catalog.pg_current_xact_id() and m.motiv = 'duplicate')
           and exists (select from :schema.salarizare d
                       where d.idpers = (v_vechi ->> 'idpers')::pg_catalog.int8 and d.luna = (v_vechi ->> 'luna')::pg_catalog.int4
                         and d.anul = (v_vechi ->> 'anul')::pg_catalog.int4 and d.id < (v_vechi ->> 'id')::pg_catalog.int8) then
            return old;
        end if;
        -- a bank account without amounts
        if tg_table_name = 'conturilabanci'
           and not exists (select from pg_catalog.jsonb_each(v_vechi) o
                           where o.key <> all (v_liberi) and o.key <> all (v_cheie)
                             and o.value not in ('null'::pg_catalog.jsonb, '0'::pg_catalog.jsonb, 'false'::pg_catalog.jsonb)) then
            return old;
        end if;
        raise exception 'Randul din "%" tine de salarizare: il sterge numai un utilizator al salarizarii.', tg_table_name
            using errcode = '42501';
    end if;
    if tg_op = 'INSERT' then
        -- a new employee's pay row, a new bank account: nothing of the payroll in it
        if tg_table_name in ('salarizare', 'conturilabanci')
           and not exists (select from pg_catalog.jsonb_each(v_nou) n
                           where n.key <> all (v_liberi) and n.key <> all (v_cheie)
                             and n.value not in ('null'::pg_catalog.jsonb, '0'::pg_catalog.jsonb, 'false'::pg_catalog.jsonb)) then
            return new;
        end if;
        raise exception 'Randul din "%" tine de salarizare: il adauga numai un utilizator al salarizarii.', tg_table_name
            using errcode = '42501';
    end if;
    -- a change: only the personnel side's columns, or an empty value filled
    for v_camp in select n.key, n.value as nou, o.value as vechi
                  from pg_catalog.jsonb_each(v_nou) n join pg_catalog.jsonb_each(v_vechi) o on o.key = n.key
                  where n.key <> all (v_liberi) and n.value is distinct from o.value loop
        if not (v_camp.vechi = 'null'::pg_catalog.jsonb and v_camp.nou in ('0'::pg_catalog.jsonb, 'false'::pg_catalog.jsonb)) then
            raise exception 'Coloana "%" din "%" tine de salarizare: o schimba numai un utilizator al salarizarii.',
                v_camp.key, tg_table_name using errcode = '42501';
        end if;
    end loop;
    return new;
end
$$;
