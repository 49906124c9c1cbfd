-- The realisation rate of a pay row keeps three decimals: the organisation tree writes a team's
-- or a department's productivity index K into it unchanged (1.153), which two decimals cut to
-- 1.15. The views over the pay rows read the column, and the sheet's functions return the rows
-- of one of them: each is put back as the server holds it before it goes, views in the order
-- they read one another, then the functions.
do $$
declare
    tabela constant oid := ':schema.salarizare'::regclass;
    vederi oid[];
    nume text[];
    texte text[];
    functii text[];
    i integer;
begin
    -- every view that reads the column, and every view over those, each after what it reads
    with recursive peste(vedere, nivel) as (
        select r.ev_class, 1
          from pg_depend d
          join pg_rewrite r on r.oid = d.objid
         where d.classid = 'pg_rewrite'::regclass and d.refobjid = tabela and r.ev_class <> tabela
           and d.refobjsubid = (select a.attnum from pg_attribute a
                                 where a.attrelid = tabela and a.attname = 'procrealizari')
        union all
        select r.ev_class, p.nivel + 1
          from peste p
          join pg_depend d on d.refobjid = p.vedere and d.classid = 'pg_rewrite'::regclass
          join pg_rewrite r on r.oid = d.objid
         where r.ev_class <> p.vedere
    )
    select array_agg(v.vedere order by v.nivel, c.relname),
           array_agg(c.relname::text order by v.nivel, c.relname),
           array_agg(pg_get_viewdef(v.vedere) order by v.nivel, c.relname)
      into vederi, nume, texte
      from (select vedere, max(nivel) as nivel from peste group by vedere) v
      join pg_class c on c.oid = v.vedere;

    -- the functions that return or take the rows of those views
    select array_agg(pg_get_functiondef(p.oid) order by p.proname, p.oid)
      into functii
      from pg_proc p
      join pg_class c on c.reltype = p.prorettype or c.reltype = any (p.proargtypes)
     where c.oid = any (coalesce(vederi, '{}'));

    if vederi is not null then
        for i in reverse array_length(vederi, 1) .. 1 loop
            execute format('drop view :schema.%I cascade', nume[i]);
        end loop;
    end if;

    alter table :schema.salarizare alter column procrealizari type numeric(12,3);

    if vederi is not null then
        for i in 1 .. array_length(vederi, 1) loop
            execute format('create view :schema.%I as %s', nume[i], texte[i]);
        end loop;
    end if;
    if functii is not null then
        for i in 1 .. array_length(functii, 1) loop
            execute functii[i];
        end loop;
    end if;
end
$$;
