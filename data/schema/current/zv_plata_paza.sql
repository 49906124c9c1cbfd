-- zv_plata_paza: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0079-deschidere-proprietar.sql, line 246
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

-- step 0001.0075-plata-salarizare.sql, line 133
do $$
declare
    t pg_catalog.text;
begin
    foreach t in array array['salarizare', 'persoaneretineri', 'tichete', 'conturilabanci'] loop
        execute pg_catalog.format('drop trigger if exists zv_plata_paza on :schema.%I', t);
        execute pg_catalog.format('create trigger zv_plata_paza before insert or update or delete on :schema.%I '
                                  'for each row when (not :schema.zv_plata_libera()) execute function :schema.zv_plata_paza()', t);
    end loop;
end
$$;
