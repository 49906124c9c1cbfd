-- The card amounts of a month stay true to the pay sheet, or say that they no longer are.
--
-- The transfer to the salary cards ("Transfer/Anulare sume") holds, for its transaction, the lock
-- of the company's card transfer (advisory, first key 23128, second the hash of
-- '<schema>.conturilabanci'), taken before it reads anything; every change of pay rows (their card
-- columns aside), bonus rows or deduction rows takes the same lock shared for its own transaction,
-- without waiting. So a transfer waits for the pay changes under way and reads them, and a pay
-- change made while a transfer runs is refused at once (ZV003), to be saved again once the
-- transfer has ended; neither waits for the other while holding what the other needs.
--
-- A pay change after the transfer marks the person's account rows of that month whose transferred
-- amounts are not all 0 (`conturilabanci.sume_vechi`), when the month is the company's working
-- month (the month opening's writes into the closed month's rows mark nothing). The transfer
-- clears the marks of its sections' rows; the program tells the clerk who saved the change and
-- asks before the bank file while a mark stands. One trigger a statement, over the rows it changed.

alter table :schema.conturilabanci add column if not exists sume_vechi boolean not null default false;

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

create trigger zv_carduri_vechi_i after insert on :schema.salarizare
    referencing new table as noi for each statement execute function :schema.zv_carduri_vechi();
create trigger zv_carduri_vechi_u after update on :schema.salarizare
    referencing old table as vechi new table as noi for each statement execute function :schema.zv_carduri_vechi();
create trigger zv_carduri_vechi_d after delete on :schema.salarizare
    referencing old table as vechi for each statement execute function :schema.zv_carduri_vechi();
create trigger zv_carduri_vechi_i after insert on :schema.persoanesporuri
    referencing new table as noi for each statement execute function :schema.zv_carduri_vechi();
create trigger zv_carduri_vechi_u after update on :schema.persoanesporuri
    referencing old table as vechi new table as noi for each statement execute function :schema.zv_carduri_vechi();
create trigger zv_carduri_vechi_d after delete on :schema.persoanesporuri
    referencing old table as vechi for each statement execute function :schema.zv_carduri_vechi();
create trigger zv_carduri_vechi_i after insert on :schema.persoaneretineri
    referencing new table as noi for each statement execute function :schema.zv_carduri_vechi();
create trigger zv_carduri_vechi_u after update on :schema.persoaneretineri
    referencing old table as vechi new table as noi for each statement execute function :schema.zv_carduri_vechi();
create trigger zv_carduri_vechi_d after delete on :schema.persoaneretineri
    referencing old table as vechi for each statement execute function :schema.zv_carduri_vechi();
