-- zv_deschidere_rezultate_foaie: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0087-deschidere-foaie-alaturi.sql, line 113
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
