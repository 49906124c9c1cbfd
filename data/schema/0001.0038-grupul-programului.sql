-- The company schema and everything in it belong to the program's group norvale, so that every
-- user of the program (a member of norvale) can open the company, run its upgrade steps, back it
-- up and run its payroll, whoever created it. A company created since the program creates its
-- schema as the group already belongs to it; this step hands over the schemas made before, and
-- must run as their owner (the role that first opened the company, or the server's
-- administrator). The later steps run as the schema's owner, so what they create is the group's
-- too. Indexes, triggers and the sequences of serial columns follow their tables.
do $$
declare
    grup constant oid := 'norvale'::regrole;
    schema_firmei constant oid := ':schema'::regnamespace;
    o record;
begin
    alter schema :schema owner to norvale;

    for o in select c.relname as nume, c.relkind from pg_catalog.pg_class c
             where c.relnamespace = schema_firmei and c.relkind in ('r', 'p', 'v', 'm') and c.relowner <> grup loop
        execute format('alter %s :schema.%I owner to norvale',
                       case o.relkind when 'v' then 'view' when 'm' then 'materialized view' else 'table' end, o.nume);
    end loop;

    for o in select c.relname as nume from pg_catalog.pg_class c
             where c.relnamespace = schema_firmei and c.relkind = 'S' and c.relowner <> grup
               and not exists (select from pg_catalog.pg_depend d
                               where d.classid = 'pg_catalog.pg_class'::regclass and d.objid = c.oid
                                 and d.refclassid = 'pg_catalog.pg_class'::regclass and d.deptype in ('a', 'i')) loop
        execute format('alter sequence :schema.%I owner to norvale', o.nume);
    end loop;

    for o in select p.proname as nume, pg_catalog.pg_get_function_identity_arguments(p.oid) as argumente, p.prokind
             from pg_catalog.pg_proc p
             where p.pronamespace = schema_firmei and p.proowner <> grup loop
        execute format('alter %s :schema.%I(%s) owner to norvale',
                       case o.prokind when 'a' then 'aggregate' when 'p' then 'procedure' else 'function' end,
                       o.nume, case when o.prokind = 'a' and o.argumente = '' then '*' else o.argumente end);
    end loop;

    for o in select t.typname as nume, t.typtype from pg_catalog.pg_type t
             where t.typnamespace = schema_firmei and t.typowner <> grup
               and (t.typtype in ('d', 'e', 'r')
                    or (t.typtype = 'c' and (select c.relkind from pg_catalog.pg_class c where c.oid = t.typrelid) = 'c')) loop
        execute format('alter %s :schema.%I owner to norvale', case o.typtype when 'd' then 'domain' else 'type' end, o.nume);
    end loop;
end
$$;
