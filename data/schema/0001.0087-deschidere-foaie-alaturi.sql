-- The month opening's sheet computed beside the opening: a further connection of the same clerk
-- takes on the snapshot the opening exported once it had locked the company, computes the closing
-- month's sheet with it and leaves its rows, under a key of that opening, in
-- zv_deschidere_foaie; the opening meanwhile writes what does not need the sheet, then stores the
-- rows in its pay rows and removes them (zv_deschidere_rezultate_foaie). An opening that computes
-- its sheet on its own connection (no further connection to be had) goes through the same table,
-- so that the sheet's store is written once; zv_deschidere_rezultate, which computed and stored it
-- in one statement, is gone.
--
-- The table is written by the owner's functions alone (whatever its grants), is not logged (a
-- server's crash empties it, and an opening then computes its sheet itself) and holds no row once
-- an opening has ended: the opening's commit removes them, and one that fails removes its own.

create unlogged table if not exists :schema.zv_deschidere_foaie (
    zv_cheie uuid not null,
    zv_sectie_nr integer not null,
    zv_rand_nr bigint not null,
    like :schema.stat_salarii);
-- the sheet's rows are of the closing month, which the opening's store gives: no month of their own
alter table :schema.zv_deschidere_foaie drop column if exists luna, drop column if exists anul;
-- each pay row finds its sheet's row by the person, whatever the server's statistics say of either
-- table (those of a new month's pay rows say one row, those of this table nothing of a key): the
-- table holds the rows of one opening alone, the company's openings running one at a time
create index if not exists zv_deschidere_foaie_idpers on :schema.zv_deschidere_foaie (idpers);
-- a row as wide as the sheet's stays whole in its page: its small decimals are not worth a try to
-- compress them
alter table :schema.zv_deschidere_foaie set (toast_tuple_target = 8160);

create or replace function :schema.zv_deschidere_foaie_paza() returns trigger language plpgsql
set search_path = pg_catalog, pg_temp as $$
begin
    if not exists (select from pg_catalog.pg_class c join pg_catalog.pg_roles r on r.oid = c.relowner
                   where c.oid = tg_relid and r.rolname = current_user)
       and not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = current_user), false) then
        raise exception 'Foaia deschiderii lunii se scrie numai prin functia proprietarului firmei.' using errcode = '42501';
    end if;
    return null;
end
$$;
drop trigger if exists zv_deschidere_foaie_paza on :schema.zv_deschidere_foaie;
create trigger zv_deschidere_foaie_paza before insert or update or delete or truncate on :schema.zv_deschidere_foaie
    for each statement execute function :schema.zv_deschidere_foaie_paza();

-- The closing month's sheet of every section of a kind other than 0 under the key p_cheie: the
-- section's place among them (by name), the row's number in the sheet and the sheet's row; of
-- those sections the part p_parte of p_parti (every p_parti-th by place from the p_parte-th, so
-- that several connections share the sheet; the month's sums are the whole month's in every part,
-- and a section's rows keep their order). Who may call it: whoever may open the month (a user who
-- writes the company's rows, not the payroll user of utilizatori), for the company's own month.
-- Gives the number of rows written.
create or replace function :schema.zv_deschidere_foaie(p_cheie uuid, p_luna integer, p_anul integer, p_ordonare integer,
                                                       p_parte integer default 0, p_parti integer default 1)
returns bigint language plpgsql
security definer set search_path = pg_catalog, public, pg_temp set work_mem = '64MB' as $$
declare
    v_luna pg_catalog.int4;
    v_sectii pg_catalog.int4[];
    v_coloane pg_catalog.text;
    v_valori pg_catalog.text;
    v_randuri pg_catalog.int8;
begin
    if not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false) then
        if pg_catalog.to_regrole('norvalemodificare') is null
           or not pg_catalog.pg_has_role(session_user, 'norvalemodificare', 'member') then
            raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
        end if;
        if pg_catalog.to_regclass('public.utilizatori') is not null then
            if coalesce((select pg_catalog.bool_or(u.salarizare) from public.utilizatori u where u.nume = session_user),
                        false) then
                raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
            end if;
        end if;
    end if;
    if p_cheie is null or p_luna is null or p_anul is null or p_luna not between 1 and 12
       or p_parti is null or p_parti not between 1 and 64 or p_parte is null or p_parte not between 0 and p_parti - 1 then
        raise exception 'Foaia deschiderii lunii cere cheia, luna, anul si partea.';
    end if;
    select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = ':schema';
    if v_luna is distinct from p_anul * 12 + p_luna then
        raise exception 'Firma nu este in luna %/%.', p_luna, p_anul using errcode = 'ZV001';
    end if;
    v_sectii := array(select s.id from :schema.sectii s where coalesce(s.tip, 0) <> 0 order by s.denumire, s.id);
    -- the sheet's columns the table keeps
    select pg_catalog.string_agg(pg_catalog.quote_ident(a.attname), ', ' order by a.attnum),
           pg_catalog.string_agg('r.' || pg_catalog.quote_ident(a.attname), ', ' order by a.attnum)
      into v_coloane, v_valori
      from pg_catalog.pg_attribute a
     where a.attrelid = ':schema.zv_deschidere_foaie'::pg_catalog.regclass and a.attnum > 0 and not a.attisdropped
       and a.attname not in ('zv_cheie', 'zv_sectie_nr', 'zv_rand_nr');
    -- those of an earlier opening that ended without removing them, and this part's own
    delete from :schema.zv_deschidere_foaie f
     where f.zv_cheie <> p_cheie or (f.zv_sectie_nr - 1) % p_parti = p_parte;
    execute pg_catalog.format(
        'insert into :schema.zv_deschidere_foaie (zv_cheie, zv_sectie_nr, zv_rand_nr, %s) '
        'select $1, k.n, r.ordinality, %s from :schema.calcul_stat_sectii($6, $3, $4, $5) with ordinality r '
        'join pg_catalog.unnest($2) with ordinality k(id, n) on k.id = r.idsectie',
        v_coloane, v_valori)
        using p_cheie, v_sectii, p_luna, p_anul, p_ordonare,
              array(select x.id from pg_catalog.unnest(v_sectii) with ordinality x(id, n)
                     where (x.n - 1) % p_parti = p_parte order by x.n);
    get diagnostics v_randuri = row_count;
    return v_randuri;
end
$$;

-- The closing month's sheet of zv_deschidere_foaie stored in its pay rows, inside the opening (its
-- mark): the table's rows, which must be the p_randuri that zv_deschidere_foaie wrote under p_cheie (else
-- ZV004, and an opening whose sheet was computed beside it computes it on its own connection),
-- every same-named column and the five the pay rows keep under other names, in whole lei (a half
-- to the even neighbour); each row gives back what the bases read (idpers, the days' columns,
-- orepezi, cs_st, salbrut, stimulente and bazaco) in the sheet's order: the sections' order, and in
-- each section the order the sheet gives its rows; then no row of the table is left.
create or replace function :schema.zv_deschidere_rezultate_foaie(p_cheie uuid, p_randuri bigint, p_luna integer,
                                                                 p_anul integer)
returns table (idpers bigint, orelucrate numeric, ore_invoire_retribuite numeric, zileco numeric, zilecmu numeric,
               zilecmbfunass numeric, zilecmfambp numeric, zilecmriscu numeric, zlp numeric, zile_st numeric,
               zile_crestere_copil numeric, orepezi numeric, cs_st boolean, salbrut numeric, stimulente numeric,
               bazaco numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp set work_mem = '64MB' as $$
declare
    v_inchisa constant pg_catalog.int4 := :schema.zv_deschidere_luna(p_luna, p_anul);
    v_coloane pg_catalog.text;
    v_zile constant pg_catalog.text[] := array['orelucrate', 'ore_invoire_retribuite', 'zileco', 'zilecmu',
        'zilecmbfunass', 'zilecmfambp', 'zilecmriscu', 'zlp', 'zile_st', 'zile_crestere_copil'];
begin
    if p_cheie is null or p_randuri is null
       or (select pg_catalog.count(*) from :schema.zv_deschidere_foaie f) <> p_randuri
       or exists (select from :schema.zv_deschidere_foaie f where f.zv_cheie <> p_cheie) then
        raise exception 'Foaia deschiderii lunii nu mai este intreaga.' using errcode = 'ZV004';
    end if;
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
    return query execute pg_catalog.format(
        'with u as (update :schema.salarizare s set %s%sspor1 = :schema.zv_intreg(r.sporuri1), '
        'spor2 = :schema.zv_intreg(r.sporuri2), sumaoresuplimentare = :schema.zv_intreg(r.sumaoresuplim), '
        'salbazalucrat = :schema.zv_intreg(r.salbazalucrat), pensiiocupationale = :schema.zv_intreg(r.pensieocupationala) '
        'from :schema.zv_deschidere_foaie r where s.idpers = r.idpers and s.luna = $2 '
        'and s.anul = $3 returning r.idpers, r.zv_sectie_nr, r.zv_rand_nr, %s, r.orepezi, r.cs_st, r.salbrut, '
        'r.stimulente, r.bazaco) '
        'select u.idpers::pg_catalog.int8, %s, u.orepezi::pg_catalog.numeric, u.cs_st::pg_catalog.bool, '
        'u.salbrut::pg_catalog.numeric, u.stimulente::pg_catalog.numeric, u.bazaco::pg_catalog.numeric from u '
        'order by u.zv_sectie_nr, u.zv_rand_nr',
        coalesce(v_coloane, ''), case when v_coloane is null then '' else ', ' end,
        (select pg_catalog.string_agg('r.' || pg_catalog.quote_ident(c.nume), ', ' order by c.n)
           from pg_catalog.unnest(v_zile) with ordinality c(nume, n)),
        (select pg_catalog.string_agg('u.' || pg_catalog.quote_ident(c.nume) || '::pg_catalog.numeric', ', ' order by c.n)
           from pg_catalog.unnest(v_zile) with ordinality c(nume, n)))
        using p_cheie, (v_inchisa - ((v_inchisa - 1) / 12) * 12), (v_inchisa - 1) / 12;
    delete from :schema.zv_deschidere_foaie;
end
$$;

-- The rows an opening left under its key when it failed.
create or replace function :schema.zv_deschidere_foaie_sterge(p_cheie uuid) returns void language sql
security definer set search_path = pg_catalog, public, pg_temp as $$
    delete from :schema.zv_deschidere_foaie f where f.zv_cheie = p_cheie
$$;

drop function if exists :schema.zv_deschidere_rezultate(integer, integer, integer);
