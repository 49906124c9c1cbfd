-- The month opening goes through fewer rows for the same writes.
--
-- zv_carduri_vechi: the rows a statement wrote are gone through only when an account of the
-- company's month holds an amount not yet marked stale; without one (the new month of a month
-- opening before its accounts are carried, a month without card payments) nothing could be
-- marked. The lock of the card transfer is taken first, as before (ZV003).
--
-- zv_deschidere_conturi: the new month's accounts there already are set afresh only when the new
-- month has any (a month opened again), as zv_deschidere_plata does for the pay rows.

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
    if to_regclass('public.scheme_zovirav') is not null then
        select s.anul * 12 + s.luna into v_luna from public.scheme_zovirav s where s.nume = tg_table_schema;
    end if;
    -- a month opening's writes while the company is still in the closing month: its sheet stored
    if exists (select from :schema.zv_luna_inchisa_marci m
               where m.tranzactie = pg_catalog.pg_current_xact_id() and m.motiv = 'deschidere'
                 and m.luna_firmei = v_luna) then
        return null;
    end if;
    -- no account of the company's month holds an amount not yet marked: nothing the rows written
    -- could mark (a month opening's new month before its accounts are carried, a month without
    -- card payments), so the rows are not gone through
    if v_luna is not null and not exists (
        select from :schema.conturilabanci c
         where c.anul = (v_luna - 1) / 12 and c.luna = v_luna - ((v_luna - 1) / 12) * 12 and not c.sume_vechi
           and (coalesce(c.sumalichidare, 0) <> 0 or coalesce(c.sumaavans, 0) <> 0 or coalesce(c.sumaprima, 0) <> 0
                or coalesce(c.sumasal13, 0) <> 0 or coalesce(c.sumastimulent, 0) <> 0 or coalesce(c.avansco, 0) <> 0)) then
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
    update :schema.conturilabanci c set sume_vechi = true
      from unnest(v_idpers, v_lunile, v_anii) as x(idpers, luna, anul)
     where c.idpers = x.idpers and c.luna = x.luna and c.anul = x.anul and not c.sume_vechi
       and (v_luna is null or v_luna = x.anul * 12 + x.luna)
       and (coalesce(c.sumalichidare, 0) <> 0 or coalesce(c.sumaavans, 0) <> 0 or coalesce(c.sumaprima, 0) <> 0
            or coalesce(c.sumasal13, 0) <> 0 or coalesce(c.sumastimulent, 0) <> 0 or coalesce(c.avansco, 0) <> 0);
    return null;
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
    -- the closing month's accounts of people still on file (of two at one bank, the later one):
    -- those the new month has already (a month opened again) set afresh, when it has any
    if exists (select from :schema.conturilabanci n where n.luna = v_luna_nou and n.anul = v_anul_nou) then
        with src as (select distinct on (c.idpers, c.idbanca) c.idpers, c.idbanca, c.simbol, c.nr_cont
                       from :schema.conturilabanci c join :schema.personal p on p.id = c.idpers
                      where c.luna = v_luna and c.anul = v_anul order by c.idpers, c.idbanca, c.id desc)
        update :schema.conturilabanci n set simbol = src.simbol, nr_cont = src.nr_cont, sumaavans = 0, sumaprima = 0,
               sumasal13 = 0, sumalichidare = 0, sumastimulent = 0,
               sume_vechi = n.sume_vechi and coalesce(n.avansco, 0) <> 0
          from src
         where n.idpers = src.idpers and n.idbanca is not distinct from src.idbanca and n.luna = v_luna_nou
           and n.anul = v_anul_nou;
    end if;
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
