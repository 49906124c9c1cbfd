-- The program's users on the main database. Users are login roles, members of the group norvale;
-- they are created and dropped only through the three functions below, which run with the rights
-- of the server's administrator that installed them and can do nothing else: create a login role
-- with a given SCRAM verifier (the password itself never reaches the server), put it into
-- norvale (and, for an administrator of the program, into norvaleadministrare), change that
-- second membership, and drop a role that is a member of norvale and no superuser. Only the
-- members of norvaleadministrare may call them. The working role gestiune keeps no right to
-- create roles or databases.
--
-- One statement, run by schemaseed and each time the company list is shown (its error ignored):
-- a superuser installs or renews the functions; the working role, on an installation made before
-- the functions existed, gives up the right to create roles and databases it was created with.
do $principal$
declare
    superuser boolean;
begin
    select r.rolsuper into superuser from pg_catalog.pg_roles r where r.rolname = current_user;

    if superuser then
        if not exists (select from pg_catalog.pg_roles where rolname = 'norvaleadministrare') then
            create role norvaleadministrare nologin;
            if exists (select from pg_catalog.pg_roles where rolname = 'gestiune') then
                grant norvaleadministrare to gestiune;
            end if;
        end if;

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
