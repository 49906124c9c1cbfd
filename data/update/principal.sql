-- The program's users and companies on the main database. Users are login roles, members of the
-- group norvale and, as the rights of their row in utilizatori give, of norvalevizualizare,
-- norvaleinserare, norvalemodificare, norvalestergere, norvalepersonal (who adds and removes the
-- employees of the personnel file), norvalesalarizare (who writes the payroll's part of the pay
-- rows) and norvaleadministrare; they are created,
-- changed and dropped only through the functions below that run with the rights of the server's
-- administrator that installed them and can do nothing else: create a login role with a given
-- SCRAM verifier (the password itself never reaches the server), put it into the groups its row
-- gives, and drop a role that is a member of norvale and no superuser. Only the members of
-- norvaleadministrare may call them. The working role gestiune keeps no right to create roles or
-- databases and is an administrator only when its row says so.
--
-- The companies (their schemas and everything in them) and the shared tables belong to
-- norvaleproprietar, a role nobody logs in as and no role is a member of; no user may create
-- anything in the database. What changes a company's definitions runs through the owner's
-- functions below: the schema of a new company, a step registered by the server's administrator,
-- the emptying of a company for its restore, the removal of a company. The groups get only the
-- rows (SELECT, INSERT, UPDATE, DELETE) and the sequences.
--
-- One statement, run by schemaseed and each time the company list is shown (its error ignored):
-- a superuser installs or renews the functions and the grants; the working role, on an installation
-- made before the functions existed, gives up the right to create roles and databases it was
-- created with.
do $principal$
declare
    superuser boolean;
    grup text;
    membru text;
    tabel regclass;
    firma text;
    utilizator text;
begin
    select r.rolsuper into superuser from pg_catalog.pg_roles r where r.rolname = current_user;

    if superuser then
        for grup in select unnest(array['norvale', 'norvalevizualizare', 'norvaleinserare', 'norvalemodificare',
                                        'norvalestergere', 'norvalepersonal', 'norvalesalarizare', 'norvaleadministrare',
                                        'norvaleproprietar']) loop
            if not exists (select from pg_catalog.pg_roles where rolname = grup) then
                execute format('create role %I nologin', grup);
            end if;
        end loop;
        -- The owner of the companies and of the shared tables: no login, and no role is a member of
        -- it. It is a member of the group so that it takes over what the group owned before.
        if exists (select from pg_catalog.pg_roles where rolname = 'norvaleproprietar'
                   and (rolcanlogin or rolsuper or rolcreatedb or rolcreaterole or not rolinherit)) then
            alter role norvaleproprietar nologin nosuperuser nocreatedb nocreaterole inherit;
        end if;
        for membru in select r.rolname from pg_catalog.pg_auth_members m join pg_catalog.pg_roles r on r.oid = m.member
                      where m.roleid = 'norvaleproprietar'::regrole loop
            execute format('revoke norvaleproprietar from %I', membru);
        end loop;
        if not pg_catalog.pg_has_role('norvaleproprietar', 'norvale', 'member') then
            grant norvale to norvaleproprietar;
        end if;
        -- Nobody but the owner creates anything: in the database, in public.
        execute format('revoke create on database %I from public', current_database());
        for grup in select unnest(array['norvale', 'norvalevizualizare', 'norvaleinserare', 'norvalemodificare',
                                        'norvalestergere', 'norvalepersonal', 'norvalesalarizare', 'norvaleadministrare']) loop
            execute format('revoke create on database %I from %I', current_database(), grup);
            execute format('revoke create on schema public from %I', grup);
        end loop;
        revoke create on schema public from public;
        execute format('grant connect, temporary on database %I to norvale', current_database());
        execute format('grant create on database %I to norvaleproprietar', current_database());
        grant usage on schema public to norvale;

        -- The steps of the company schema that the program may run for a user who is no
        -- administrator of the server: each registered by a session of the server's administrator
        -- (the version and the digest of its text).
        create table if not exists public.pasi_firma (
            major integer not null, minor integer not null, rezumat text not null,
            primary key (major, minor, rezumat));
        alter table public.pasi_firma owner to norvaleproprietar;
        revoke all on public.pasi_firma from public;

        -- The columns added since the first installations.
        if to_regclass('public.scheme_zovirav') is not null then
            alter table public.scheme_zovirav add column if not exists coditm character varying(20);
            if not exists (select from information_schema.columns
                           where table_schema = 'public' and table_name = 'scheme_zovirav' and column_name = 'codtara') then
                alter table public.scheme_zovirav add column codtara character varying(3);
                update public.scheme_zovirav set codtara = 'RO';
            end if;
        end if;

        -- The shared tables belong to the owner; the users read them and change their rows as
        -- their rights give.
        for tabel in select c.oid::regclass from pg_catalog.pg_class c
                     where c.relnamespace = 'public'::regnamespace and c.relkind = 'r'
                       and c.relname in ('scheme_zovirav', 'caen', 'trezorerii', 'cor', 'zilelucratoare',
                                         'coduriboli', 'sarbatori') loop
            execute format('alter table %s owner to norvaleproprietar', tabel);
            execute format('revoke all on %s from public, norvale, norvalevizualizare, norvaleinserare, '
                           'norvalemodificare, norvalestergere, norvalepersonal, norvalesalarizare, norvaleadministrare', tabel);
            execute format('grant select on %s to norvale', tabel);
            if tabel = 'public.scheme_zovirav'::regclass then
                execute format('grant insert on %s to norvaleadministrare', tabel);
            else
                execute format('grant insert on %s to norvaleinserare', tabel);
                execute format('grant delete on %s to norvalestergere', tabel);
            end if;
            execute format('grant update on %s to norvalemodificare', tabel);
        end loop;
        for tabel in select c.oid::regclass from pg_catalog.pg_class c
                     where c.relnamespace = 'public'::regnamespace and c.relkind = 'S'
                       and c.relname in ('scheme_zovirav_id_seq', 'caen_id_seq', 'trezorerii_id_seq', 'cor_id_seq',
                                         'zilelucratoare_id_seq', 'coduriboli_id_seq', 'sarbatori_id_seq',
                                         'utilizatori_id_seq') loop
            execute format('revoke all on %s from public, norvale, norvalevizualizare, norvaleinserare, '
                           'norvalemodificare, norvalestergere, norvalepersonal, norvalesalarizare, norvaleadministrare', tabel);
            execute format('grant usage, select, update on %s to norvaleinserare, norvaleadministrare', tabel);
        end loop;

        -- Whether the caller's transaction may move the company's month back: it restores the
        -- company, or holds the mark of a takeover of its history (company step 0001.0064).
        create or replace function public.scheme_zovirav_luna_inapoi(schema_firmei text)
        returns boolean
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        declare
            da boolean;
        begin
            if schema_firmei is null or schema_firmei !~ '^zovirav[0-9]{4,}$' or length(schema_firmei) > 63 then
                return false;
            end if;
            if pg_catalog.to_regclass('public.restaurari_deschise') is not null
               and exists (select from public.restaurari_deschise r
                           where r.tranzactie = pg_catalog.pg_current_xact_id() and r.schema_firmei = scheme_zovirav_luna_inapoi.schema_firmei) then
                return true;
            end if;
            if pg_catalog.to_regclass(pg_catalog.format('%I.zv_luna_inchisa_marci', schema_firmei)) is null then
                return false;
            end if;
            execute pg_catalog.format('select exists (select from %I.zv_luna_inchisa_marci m where m.motiv = ''preluare'' '
                                      'and m.tranzactie = pg_catalog.pg_current_xact_id())', schema_firmei) into da;
            return da;
        end
        $f$;
        alter function public.scheme_zovirav_luna_inapoi(text) owner to norvaleproprietar;
        revoke all on function public.scheme_zovirav_luna_inapoi(text) from public;
        grant execute on function public.scheme_zovirav_luna_inapoi(text) to norvale;

        -- The company's key, its schema and the version of its schema are written only by the
        -- owner's functions (and the server's administrator): a user who set the version back
        -- would have a step run again as the owner. A row written with them as they were passes.
        -- Nor does anyone else move the company's month back, which would open its closed months.
        create or replace function public.scheme_zovirav_versiune()
        returns trigger
        language plpgsql
        set search_path = pg_catalog, pg_temp
        as $f$
        begin
            if current_user = 'norvaleproprietar'
               or coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = current_user), false) then
                return new;
            end if;
            if tg_op = 'INSERT' then
                if coalesce(new.versiune_major, 0) <> 0 or coalesce(new.versiune_minor, 0) <> 0 then
                    raise exception 'Versiunea unei firme noi este 0.0: pasii ei ii aplica serverul.' using errcode = '42501';
                end if;
            elsif new.id is distinct from old.id or new.nume is distinct from old.nume
                  or new.versiune_major is distinct from old.versiune_major
                  or new.versiune_minor is distinct from old.versiune_minor
                  or new.versiune_text is distinct from old.versiune_text then
                raise exception 'Versiunea si schema firmei "%" se schimba numai prin actualizarea ei.', old.nume
                    using errcode = '42501';
            elsif coalesce(new.anul, 0) * 12 + coalesce(new.luna, 0) < coalesce(old.anul, 0) * 12 + coalesce(old.luna, 0)
                  and not public.scheme_zovirav_luna_inapoi(old.nume) then
                -- a month moved back would open the closed months again: only a restore or the
                -- takeover of an older program's history, in their own transaction, moves it back
                raise exception 'Luna firmei "%" nu se muta inapoi: lunile inchise raman inchise.', old.nume
                    using errcode = '42501';
            end if;
            return new;
        end
        $f$;
        alter function public.scheme_zovirav_versiune() owner to norvaleproprietar;
        revoke all on function public.scheme_zovirav_versiune() from public;
        if to_regclass('public.scheme_zovirav') is not null then
            drop trigger if exists scheme_zovirav_versiune on public.scheme_zovirav;
            create trigger scheme_zovirav_versiune before insert or update on public.scheme_zovirav
                for each row execute function public.scheme_zovirav_versiune();
        end if;

        -- The legal holidays of 2009 to 2018 and the working days computed from them (Monday to
        -- Friday less the holidays on them), on an installation seeded before they were shipped:
        -- a holiday without a row of its day gets one; a month's working days are corrected only
        -- where they still hold the figure shipped before (a figure the clerk changed stays).
        if to_regclass('public.sarbatori') is not null then
            insert into public.sarbatori (data, sarbatoare)
            select v.data, true from (values
                (date '2009-01-01'), (date '2009-01-02'), (date '2009-04-20'), (date '2009-05-01'), (date '2009-06-08'), (date '2009-08-15'), (date '2009-12-01'), (date '2009-12-25'),
                (date '2009-12-26'), (date '2010-01-01'), (date '2010-01-02'), (date '2010-04-05'), (date '2010-05-01'), (date '2010-05-24'), (date '2010-08-15'), (date '2010-12-01'),
                (date '2010-12-25'), (date '2010-12-26'), (date '2011-01-01'), (date '2011-01-02'), (date '2011-04-25'), (date '2011-05-01'), (date '2011-06-13'), (date '2011-08-15'),
                (date '2011-12-01'), (date '2011-12-25'), (date '2011-12-26'), (date '2012-01-01'), (date '2012-01-02'), (date '2012-04-16'), (date '2012-05-01'), (date '2012-06-04'),
                (date '2012-08-15'), (date '2012-11-30'), (date '2012-12-01'), (date '2012-12-25'), (date '2012-12-26'), (date '2013-01-01'), (date '2013-01-02'), (date '2013-05-01'),
                (date '2013-05-06'), (date '2013-06-24'), (date '2013-08-15'), (date '2013-11-30'), (date '2013-12-01'), (date '2013-12-25'), (date '2013-12-26'), (date '2014-01-01'),
                (date '2014-01-02'), (date '2014-04-21'), (date '2014-05-01'), (date '2014-06-09'), (date '2014-08-15'), (date '2014-11-30'), (date '2014-12-01'), (date '2014-12-25'),
                (date '2014-12-26'), (date '2015-01-01'), (date '2015-01-02'), (date '2015-04-13'), (date '2015-05-01'), (date '2015-06-01'), (date '2015-08-15'), (date '2015-11-30'),
                (date '2015-12-01'), (date '2015-12-25'), (date '2015-12-26'), (date '2016-01-01'), (date '2016-01-02'), (date '2016-05-01'), (date '2016-05-02'), (date '2016-06-20'),
                (date '2016-08-15'), (date '2016-11-30'), (date '2016-12-01'), (date '2016-12-25'), (date '2016-12-26'), (date '2017-01-01'), (date '2017-01-02'), (date '2017-01-24'),
                (date '2017-04-17'), (date '2017-05-01'), (date '2017-06-01'), (date '2017-06-05'), (date '2017-08-15'), (date '2017-11-30'), (date '2017-12-01'), (date '2017-12-25'),
                (date '2017-12-26'), (date '2018-01-01'), (date '2018-01-02'), (date '2018-01-24'), (date '2018-04-09'), (date '2018-05-01'), (date '2018-05-28'), (date '2018-06-01'),
                (date '2018-08-15'), (date '2018-11-30'), (date '2018-12-01'), (date '2018-12-25'), (date '2018-12-26')
            ) as v(data)
            where not exists (select from public.sarbatori s where s.data = v.data)
            order by v.data;
        end if;
        if to_regclass('public.zilelucratoare') is not null then
            update public.zilelucratoare z set zilelucratoare = v.nou from (values
                (6, 2009, 22, 21), (5, 2010, 21, 20), (6, 2011, 22, 21), (8, 2011, 23, 22), (6, 2012, 21, 20), (8, 2012, 23, 22),
                (11, 2012, 22, 21), (6, 2013, 20, 19), (8, 2013, 22, 21), (6, 2014, 21, 20), (8, 2014, 21, 20), (6, 2015, 22, 21),
                (11, 2015, 21, 20), (6, 2016, 22, 21), (8, 2016, 23, 22), (11, 2016, 22, 21), (1, 2017, 21, 20), (6, 2017, 22, 20),
                (8, 2017, 23, 22), (11, 2017, 22, 21), (1, 2018, 21, 20), (5, 2018, 22, 21), (6, 2018, 21, 20), (8, 2018, 23, 22),
                (11, 2018, 22, 21)
            ) as v(luna, anul, vechi, nou)
            where z.luna = v.luna and z.anul = v.anul and z.zilelucratoare = v.vechi;
        end if;

        -- Ownership and grants of one company schema: the owner owns it and everything in it, the
        -- groups get the rows as their rights give, and nobody else gets anything.
        -- It runs with the rights of its caller: the owner (the functions below) or the server's
        -- administrator (this script, and the steps he runs), who takes over a company that a login
        -- role owned before.
        create or replace function public.drepturi_firma(schema_firmei text)
        returns void
        language plpgsql
        set search_path = pg_catalog, pg_temp
        as $f$
        declare
            spatiu oid;
            o record;
            toti constant text := 'public, norvale, norvalevizualizare, norvaleinserare, norvalemodificare, '
                                  'norvalestergere, norvalepersonal, norvalesalarizare, norvaleadministrare';
        begin
            if schema_firmei is null or schema_firmei !~ '^zovirav[0-9]{4,}$' or length(schema_firmei) > 63 then
                raise exception 'Numele "%" nu este al unei firme.', schema_firmei;
            end if;
            select n.oid into spatiu from pg_catalog.pg_namespace n where n.nspname = schema_firmei;
            if spatiu is null then
                raise exception 'Firma "%" nu exista pe server.', schema_firmei;
            end if;
            execute format('alter schema %I owner to norvaleproprietar', schema_firmei);
            execute format('revoke all on schema %I from %s', schema_firmei, toti);
            execute format('grant usage on schema %I to norvale', schema_firmei);
            for o in select c.relname as nume, c.relkind from pg_catalog.pg_class c
                     where c.relnamespace = spatiu and c.relkind in ('r', 'p', 'v', 'm') loop
                execute format('alter %s %I.%I owner to norvaleproprietar',
                               case o.relkind when 'v' then 'view' when 'm' then 'materialized view' else 'table' end,
                               schema_firmei, o.nume);
                execute format('revoke all on %I.%I from %s', schema_firmei, o.nume, toti);
                execute format('grant select on %I.%I to norvalevizualizare', schema_firmei, o.nume);
                if o.relkind in ('r', 'p') then
                    -- the personnel file's employees are made and removed by the personnel side
                    -- alone (norvalepersonal); their columns are changed by every side (the
                    -- timesheet, the tax sheets, the seniority and the month opening write them)
                    execute format('grant insert on %I.%I to %I', schema_firmei, o.nume,
                                   case o.nume when 'personal' then 'norvalepersonal' else 'norvaleinserare' end);
                    execute format('grant update on %I.%I to norvalemodificare', schema_firmei, o.nume);
                    execute format('grant delete on %I.%I to %I', schema_firmei, o.nume,
                                   case o.nume when 'personal' then 'norvalepersonal' else 'norvalestergere' end);
                end if;
            end loop;
            for o in select c.relname as nume,
                            exists (select from pg_catalog.pg_depend d
                                    where d.classid = 'pg_catalog.pg_class'::regclass and d.objid = c.oid
                                      and d.refclassid = 'pg_catalog.pg_class'::regclass
                                      and d.deptype in ('a', 'i')) as legata
                     from pg_catalog.pg_class c where c.relnamespace = spatiu and c.relkind = 'S' loop
                if not o.legata then
                    execute format('alter sequence %I.%I owner to norvaleproprietar', schema_firmei, o.nume);
                end if;
                execute format('revoke all on sequence %I.%I from %s', schema_firmei, o.nume, toti);
                execute format('grant select on sequence %I.%I to norvalevizualizare', schema_firmei, o.nume);
                execute format('grant usage, select, update on sequence %I.%I to norvaleinserare', schema_firmei, o.nume);
            end loop;
            for o in select p.proname as nume, pg_catalog.pg_get_function_identity_arguments(p.oid) as argumente,
                            p.prokind
                     from pg_catalog.pg_proc p where p.pronamespace = spatiu loop
                execute format('alter %s %I.%I(%s) owner to norvaleproprietar',
                               case o.prokind when 'a' then 'aggregate' when 'p' then 'procedure' else 'function' end,
                               schema_firmei, o.nume,
                               case when o.prokind = 'a' and o.argumente = '' then '*' else o.argumente end);
                execute format('revoke all on %s %I.%I(%s) from %s',
                               case o.prokind when 'p' then 'procedure' else 'function' end,
                               schema_firmei, o.nume, o.argumente, toti);
                execute format('grant execute on %s %I.%I(%s) to norvale',
                               case o.prokind when 'p' then 'procedure' else 'function' end,
                               schema_firmei, o.nume, o.argumente);
            end loop;
            for o in select t.typname as nume, t.typtype from pg_catalog.pg_type t
                     where t.typnamespace = spatiu
                       and (t.typtype in ('d', 'e', 'r')
                            or (t.typtype = 'c' and (select c.relkind from pg_catalog.pg_class c
                                                     where c.oid = t.typrelid) = 'c')) loop
                execute format('alter %s %I.%I owner to norvaleproprietar',
                               case o.typtype when 'd' then 'domain' else 'type' end, schema_firmei, o.nume);
            end loop;
        end
        $f$;
        alter function public.drepturi_firma(text) owner to norvaleproprietar;
        revoke all on function public.drepturi_firma(text) from public;

        -- The schema of a new company, whose row the administrator has just added.
        create or replace function public.creeaza_schema_firma(schema_firmei text)
        returns void
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        begin
            if schema_firmei is null or schema_firmei !~ '^zovirav[0-9]{4,}$' or length(schema_firmei) > 63 then
                raise exception 'Numele "%" nu este al unei firme.', schema_firmei;
            end if;
            if not exists (select from public.scheme_zovirav s where s.nume = schema_firmei) then
                raise exception 'Firma "%" nu este in lista firmelor.', schema_firmei;
            end if;
            execute format('create schema %I', schema_firmei);
            perform public.drepturi_firma(schema_firmei);
        end
        $f$;

        -- One step of the company schema, for a user who is no administrator of the server: only a
        -- step registered by the administrator, only newer than the company's version, run as the
        -- owner; its version is recorded on the company's row.
        create or replace function public.aplica_pas_firma(schema_firmei text, major integer, minor integer,
                                                           eticheta text, script text)
        returns void
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        declare
            firma record;
            proprietar text;
        begin
            if schema_firmei is null or schema_firmei !~ '^zovirav[0-9]{4,}$' or length(schema_firmei) > 63 then
                raise exception 'Numele "%" nu este al unei firme.', schema_firmei;
            end if;
            select coalesce(s.versiune_major, 0) as vmajor, coalesce(s.versiune_minor, 0) as vminor into firma
            from public.scheme_zovirav s where s.nume = schema_firmei;
            if not found then
                raise exception 'Firma "%" nu este in lista firmelor.', schema_firmei;
            end if;
            if (major, minor) <= (firma.vmajor, firma.vminor) then
                raise exception 'Firma "%" are deja versiunea %.%.', schema_firmei, firma.vmajor, firma.vminor;
            end if;
            if script is null or not exists (
                    select from public.pasi_firma p where p.major = aplica_pas_firma.major
                    and p.minor = aplica_pas_firma.minor
                    and p.rezumat = encode(sha256(convert_to(script, 'UTF8')), 'hex')) then
                raise exception 'Versiunea %.% a firmei nu este inregistrata pe server: administratorul serverului '
                                '(postgres) trebuie sa deschida o data lista firmelor cu actualizarea noua.', major, minor;
            end if;
            select pg_catalog.pg_get_userbyid(n.nspowner) into proprietar
            from pg_catalog.pg_namespace n where n.nspname = schema_firmei;
            if proprietar is null or proprietar not in ('norvaleproprietar', 'norvale') then
                raise exception 'Firma "%" nu apartine programului: administratorul serverului trebuie sa o '
                                'deschida o data.', schema_firmei;
            end if;
            -- The catalogue first and the session's temporary objects last: a user's temporary
            -- table, view or type never stands for the catalogue's, or for a type, while the step
            -- runs as the owner.
            perform pg_catalog.set_config('search_path', 'pg_catalog, public, pg_temp', true);
            -- The placeholder spelt in two pieces: the program substitutes it in this script too.
            execute replace(script, ':' || 'schema', schema_firmei);
            perform pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', true);
            perform public.drepturi_firma(schema_firmei);
            update public.scheme_zovirav set versiune_major = major, versiune_minor = minor,
                   versiune_text = left(eticheta, 25)
            where nume = schema_firmei
              and coalesce(versiune_major, 0) * 10000 + coalesce(versiune_minor, 0) < major * 10000 + minor;
        end
        $f$;

        -- A company removed whole: its schema and its row.
        create or replace function public.sterge_firma(id_firma bigint)
        returns void
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        declare
            schema_firmei text;
        begin
            select s.nume into schema_firmei from public.scheme_zovirav s where s.id = id_firma;
            if not found then
                return;
            end if;
            if schema_firmei is not null and schema_firmei ~ '^zovirav[0-9]{4,}$' and length(schema_firmei) <= 63 then
                execute format('drop schema if exists %I cascade', schema_firmei);
            end if;
            delete from public.scheme_zovirav where id = id_firma;
        end
        $f$;

        -- The restore of a backup, for an administrator of the program only: the company's tables
        -- emptied with their own triggers off, and the triggers on again once the rows are back, in
        -- the caller's transaction. A transaction that began a restore and did not end it cannot
        -- commit (a deferred check of the restores begun), so a failed or cancelled restore leaves
        -- the company as it was, its triggers on.
        create table if not exists public.restaurari_deschise (
            tranzactie xid8 not null, schema_firmei text not null, primary key (tranzactie, schema_firmei));
        alter table public.restaurari_deschise add column if not exists incheiata boolean not null default false;
        alter table public.restaurari_deschise owner to norvaleproprietar;
        revoke all on public.restaurari_deschise from public;

        create or replace function public.restaurare_neincheiata()
        returns trigger
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        begin
            if exists (select from public.restaurari_deschise r
                       where r.tranzactie = new.tranzactie and r.schema_firmei = new.schema_firmei and not r.incheiata) then
                raise exception 'Restaurarea firmei % nu a fost incheiata; firma ramane cum era.', new.schema_firmei
                    using errcode = '25000';
            end if;
            return null;
        end
        $f$;
        alter function public.restaurare_neincheiata() owner to norvaleproprietar;
        revoke all on function public.restaurare_neincheiata() from public;
        drop trigger if exists restaurare_neincheiata on public.restaurari_deschise;
        create constraint trigger restaurare_neincheiata after insert on public.restaurari_deschise
            deferrable initially deferred for each row execute function public.restaurare_neincheiata();

        create or replace function public.restaurare_firma(schema_firmei text, incepe boolean)
        returns void
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        declare
            tabele text;
            t record;
        begin
            if not coalesce((select r.rolsuper from pg_catalog.pg_roles r where r.rolname = session_user), false)
               and not pg_catalog.pg_has_role(session_user, 'norvaleadministrare', 'member') then
                raise exception 'Nu aveti drepturi pentru a accesa aceasta prelucrare !' using errcode = '42501';
            end if;
            if schema_firmei is null or schema_firmei !~ '^zovirav[0-9]{4,}$' or length(schema_firmei) > 63 then
                raise exception 'Numele "%" nu este al unei firme.', schema_firmei;
            end if;
            if not exists (select from public.scheme_zovirav s where s.nume = schema_firmei) then
                raise exception 'Firma "%" nu este in lista firmelor.', schema_firmei;
            end if;
            if incepe then
                -- the restores of the transactions that have ended
                delete from public.restaurari_deschise r
                where r.tranzactie < pg_catalog.pg_snapshot_xmin(pg_catalog.pg_current_snapshot());
                insert into public.restaurari_deschise (tranzactie, schema_firmei)
                values (pg_catalog.pg_current_xact_id(), schema_firmei)
                on conflict on constraint restaurari_deschise_pkey do update set incheiata = false;
            elsif not exists (select from public.restaurari_deschise r
                              where r.tranzactie = pg_catalog.pg_current_xact_id() and r.schema_firmei = restaurare_firma.schema_firmei) then
                raise exception 'Restaurarea firmei % nu a fost inceputa in aceasta tranzactie.', schema_firmei;
            end if;
            for t in select distinct c.relname from pg_catalog.pg_trigger g join pg_catalog.pg_class c on c.oid = g.tgrelid
                     join pg_catalog.pg_namespace n on n.oid = c.relnamespace
                     where n.nspname = schema_firmei and not g.tgisinternal loop
                execute pg_catalog.format('alter table %I.%I %s trigger user', schema_firmei, t.relname,
                                          case when incepe then 'disable' else 'enable' end);
            end loop;
            if incepe then
                select pg_catalog.string_agg(pg_catalog.format('%I.%I', schema_firmei, c.relname), ', ') into tabele
                from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace
                where n.nspname = schema_firmei and c.relkind in ('r', 'p');
                if tabele is not null then
                    execute 'truncate ' || tabele;
                end if;
            else
                -- ended: the transaction may commit, and write the company's identity line (its
                -- month, which may be an earlier one)
                update public.restaurari_deschise r set incheiata = true
                where r.tranzactie = pg_catalog.pg_current_xact_id() and r.schema_firmei = restaurare_firma.schema_firmei;
            end if;
        end
        $f$;

        alter function public.creeaza_schema_firma(text) owner to norvaleproprietar;
        alter function public.aplica_pas_firma(text, integer, integer, text, text) owner to norvaleproprietar;
        alter function public.sterge_firma(bigint) owner to norvaleproprietar;
        alter function public.restaurare_firma(text, boolean) owner to norvaleproprietar;
        revoke all on function public.creeaza_schema_firma(text) from public;
        revoke all on function public.aplica_pas_firma(text, integer, integer, text, text) from public;
        revoke all on function public.sterge_firma(bigint) from public;
        revoke all on function public.restaurare_firma(text, boolean) from public;
        grant execute on function public.creeaza_schema_firma(text) to norvaleadministrare;
        grant execute on function public.aplica_pas_firma(text, integer, integer, text, text) to norvale;
        grant execute on function public.sterge_firma(bigint) to norvaleadministrare;
        revoke all on function public.restaurare_firma(text, boolean)
            from norvale, norvalevizualizare, norvaleinserare, norvalemodificare, norvalestergere, norvalepersonal,
                 norvalesalarizare;
        grant execute on function public.restaurare_firma(text, boolean) to norvaleadministrare;

        create or replace function public.creeaza_utilizator(nume text, verificator text, administrator boolean)
        returns void
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        begin
            if nume is null or nume = '' then
                raise exception 'Numele utilizatorului lipseste.';
            end if;
            if octet_length(nume) > 63 then
                raise exception 'Numele utilizatorului "%" este prea lung (cel mult 63 de octeti).', nume;
            end if;
            if verificator is null
               or verificator !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/]+=*\$[A-Za-z0-9+/]+=*:[A-Za-z0-9+/]+=*$' then
                raise exception 'Parola utilizatorului trebuie data ca verificator SCRAM-SHA-256.';
            end if;
            execute format('create role %I login password %L', nume, verificator);
            execute format('grant norvale to %I', nume);
            if administrator then
                execute format('grant norvaleadministrare to %I', nume);
            end if;
        end
        $f$;

        create or replace function public.drept_administrare(nume text, administrator boolean)
        returns void
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        declare
            rol pg_catalog.pg_roles%rowtype;
        begin
            select * into rol from pg_catalog.pg_roles r where r.rolname = nume;
            if not found then
                raise exception 'Utilizatorul "%" nu exista pe server.', nume;
            end if;
            if rol.rolsuper or not exists (
                    select from pg_catalog.pg_auth_members m join pg_catalog.pg_roles g on g.oid = m.roleid
                    where m.member = rol.oid and g.rolname = 'norvale') then
                raise exception 'Rolul "%" nu este un utilizator al programului.', nume;
            end if;
            if administrator then
                execute format('grant norvaleadministrare to %I', nume);
            elsif exists (
                    select from pg_catalog.pg_auth_members m join pg_catalog.pg_roles g on g.oid = m.roleid
                    where m.member = rol.oid and g.rolname = 'norvaleadministrare') then
                execute format('revoke norvaleadministrare from %I', nume);
            end if;
        end
        $f$;

        create or replace function public.sterge_utilizator(nume text)
        returns boolean
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        declare
            rol pg_catalog.pg_roles%rowtype;
        begin
            select * into rol from pg_catalog.pg_roles r where r.rolname = nume;
            if not found then
                return false;
            end if;
            if rol.rolsuper or not exists (
                    select from pg_catalog.pg_auth_members m join pg_catalog.pg_roles g on g.oid = m.roleid
                    where m.member = rol.oid and g.rolname = 'norvale') then
                raise exception 'Rolul "%" nu este un utilizator al programului si nu poate fi sters.', nume;
            end if;
            execute format('drop role %I', nume);
            return true;
        end
        $f$;

        -- The rights of a user's row as the groups he is a member of. The flags mark kinds of user:
        -- "administrare" the administrator (every group, and the users and companies besides);
        -- "guest" the visitor, who reads only; "salarizare" (payroll user) and "personal"
        -- (personnel user) restrict which menus the program opens to him, and a user of either
        -- kind, or of none, reads and writes the rows, but for the employees themselves and the
        -- payroll's part of the pay rows: only a user without the "salarizare" mark adds and
        -- removes employees (norvalepersonal), only a user without the "personal" mark writes the
        -- payroll's amounts, deductions, meal tickets and card amounts (norvalesalarizare, which
        -- the company's rule zv_plata_paza asks for). A role without a row is in no group.
        create or replace function public.drepturi_utilizator(nume text)
        returns void
        language plpgsql
        security definer
        set search_path = pg_catalog, pg_temp
        as $f$
        declare
            rol pg_catalog.pg_roles%rowtype;
            drept record;
            grup text;
            vrea boolean;
        begin
            select * into rol from pg_catalog.pg_roles r where r.rolname = nume;
            if not found then
                raise exception 'Utilizatorul "%" nu exista pe server.', nume;
            end if;
            if rol.rolsuper or not exists (
                    select from pg_catalog.pg_auth_members m join pg_catalog.pg_roles g on g.oid = m.roleid
                    where m.member = rol.oid and g.rolname = 'norvale') then
                raise exception 'Rolul "%" nu este un utilizator al programului.', nume;
            end if;
            select coalesce(bool_or(u.administrare), false) as administrare,
                   count(*) > 0 and not coalesce(bool_or(u.guest), false) as lucru,
                   count(*) > 0 as vede,
                   coalesce(bool_or(u.salarizare), false) as salarizare,
                   coalesce(bool_or(u.personal), false) as personal
            into drept from public.utilizatori u where u.nume = drepturi_utilizator.nume;
            for grup in select unnest(array['norvalevizualizare', 'norvaleinserare', 'norvalemodificare',
                                            'norvalestergere', 'norvalepersonal', 'norvalesalarizare', 'norvaleadministrare']) loop
                vrea := case grup
                            when 'norvaleadministrare' then drept.administrare
                            when 'norvalevizualizare' then drept.administrare or drept.lucru or drept.vede
                            -- the personnel file's employees: not the payroll user's, who is
                            -- closed to the personnel side
                            when 'norvalepersonal' then drept.administrare or (drept.lucru and not drept.salarizare)
                            -- the payroll's amounts of the pay rows: not the personnel user's, who is
                            -- closed to the payroll side (the company's rule zv_plata_paza)
                            when 'norvalesalarizare' then drept.administrare or (drept.lucru and not drept.personal)
                            else drept.administrare or drept.lucru end;
                if vrea then
                    if not exists (select from pg_catalog.pg_auth_members m join pg_catalog.pg_roles g on g.oid = m.roleid
                                   where m.member = rol.oid and g.rolname = grup) then
                        execute format('grant %I to %I', grup, nume);
                    end if;
                elsif exists (select from pg_catalog.pg_auth_members m join pg_catalog.pg_roles g on g.oid = m.roleid
                              where m.member = rol.oid and g.rolname = grup) then
                    execute format('revoke %I from %I', grup, nume);
                end if;
            end loop;
        end
        $f$;
        revoke all on function public.drepturi_utilizator(text) from public;
        grant execute on function public.drepturi_utilizator(text) to norvaleadministrare;

        revoke all on function public.creeaza_utilizator(text, text, boolean) from public;
        revoke all on function public.drept_administrare(text, boolean) from public;
        revoke all on function public.sterge_utilizator(text) from public;
        grant execute on function public.creeaza_utilizator(text, text, boolean) to norvaleadministrare;
        grant execute on function public.drept_administrare(text, boolean) to norvaleadministrare;
        grant execute on function public.sterge_utilizator(text) to norvaleadministrare;

        -- The users' rights are read by every user and written only by the administrators, so
        -- that no user can give himself the rights of another; an installation made before
        -- gave the whole group every right on them.
        if to_regclass('public.utilizatori') is not null
                and exists (select from pg_catalog.pg_roles where rolname = 'norvale') then
            revoke insert, update, delete, truncate, references, trigger on public.utilizatori from norvale;
            grant select on public.utilizatori to norvale;
            grant select, insert, update, delete on public.utilizatori to norvaleadministrare;
            -- Every user's groups as his row says (gestiune is no administrator unless its row says so;
            -- without a row it has no right).
            for utilizator in select r.rolname from pg_catalog.pg_roles r
                              join pg_catalog.pg_auth_members m on m.member = r.oid
                              where m.roleid = 'norvale'::regrole and not r.rolsuper and r.rolname <> 'norvaleproprietar'
                                and (r.rolname = 'gestiune'
                                     or exists (select from public.utilizatori u where u.nume = r.rolname)) loop
                begin
                    perform public.drepturi_utilizator(utilizator);
                exception when others then
                    raise warning '%', sqlerrm;
                end;
            end loop;
        end if;

        -- The companies made before: the owner takes them over with their grants.
        if to_regclass('public.scheme_zovirav') is not null then
            for firma in select s.nume from public.scheme_zovirav s join pg_catalog.pg_namespace n on n.nspname = s.nume
                         where s.nume ~ '^zovirav[0-9]{4,}$' loop
                begin
                    perform public.drepturi_firma(firma);
                exception when others then
                    raise warning '%', sqlerrm;
                end;
            end loop;
        end if;
    end if;

    if exists (select from pg_catalog.pg_roles
               where rolname = 'gestiune' and not rolsuper and (rolcreaterole or rolcreatedb)) then
        begin
            alter role gestiune nocreaterole nocreatedb;
        exception when insufficient_privilege then
            null;
        end;
    end if;
end
$principal$;
