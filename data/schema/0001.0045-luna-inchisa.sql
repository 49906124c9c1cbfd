-- A closed month stays closed. Once the month opening has moved the company to its next month,
-- the pay rows, the employees' bonuses and deductions, the sick-leave certificates and the
-- attendance rows of the months before the company's month (public.scheme_zovirav) are no longer
-- changed or deleted: a window still showing the closed month is refused with its own SQLSTATE
-- (ZV001), which the program turns into the Romanian message and a new opening of the company.
-- Allowed still: whatever runs with the setting zovirav.luna_inchisa_permisa = 'da' for its
-- transaction (the month opening itself, the rebuild of base salaries over chosen months, the
-- repair of duplicate pay rows), the deletion of the rows of an employee who is being deleted (his
-- personnel row gone first), and the correction marks of a certificate (`rectificare`, `tipm`),
-- which a later month's corrections set on earlier certificates. New rows are not checked (a closed month's
-- history rows come by imports and restores).
--
-- The company's month is read once per transaction under a share lock of its row of the company
-- list, which the month opening (and a company upgrade's step) holds for update from its start to
-- its commit: a save meanwhile is refused at once with ZV002 (waiting, it would hold its own row
-- while the opening comes to write it), and a save that held the share lock first is waited for
-- by the opening. The month so read is kept in the transaction's own setting zovirav.luna_<schema>.
create or replace function :schema.zv_luna_deschisa() returns trigger language plpgsql as $$
declare
    v_cheie constant text := 'zovirav.luna_' || tg_table_schema;
    v_luna text := current_setting(v_cheie, true);
begin
    if coalesce(current_setting('zovirav.luna_inchisa_permisa', true), '') = 'da' then
        return case when tg_op = 'DELETE' then old else new end;
    end if;
    if v_luna is null or v_luna = '' then
        if to_regclass('public.scheme_zovirav') is null then
            v_luna := 'oricare';
        else
            begin
                select (s.anul * 12 + s.luna)::text into v_luna
                  from public.scheme_zovirav s where s.nume = tg_table_schema
                   for share nowait;
            exception when lock_not_available then
                raise exception using errcode = 'ZV002', message = 'Firma este ocupata chiar acum de pe alt post de '
                    || 'lucru (deschiderea lunii sau actualizarea firmei); salvati din nou dupa ce aceasta se termina.';
            end;
            v_luna := coalesce(v_luna, 'oricare');
        end if;
        perform set_config(v_cheie, v_luna, true);
    end if;
    if v_luna = 'oricare' then
        return case when tg_op = 'DELETE' then old else new end;
    end if;
    if tg_op = 'DELETE' and not exists (select 1 from :schema.personal p where p.id = old.idpers) then
        return old;
    end if;
    -- a certificate of a closed month is still marked as corrected, or not, by a later one
    if tg_op = 'UPDATE' and tg_table_name = 'concediimedicale'
       and to_jsonb(new) - 'rectificare' - 'tipm' = to_jsonb(old) - 'rectificare' - 'tipm' then
        return new;
    end if;
    if old.anul * 12 + old.luna < v_luna::integer
       or (tg_op = 'UPDATE' and new.anul * 12 + new.luna < v_luna::integer) then
        raise exception 'Luna a fost inchisa de pe alt post de lucru; redeschideti firma.' using errcode = 'ZV001';
    end if;
    return case when tg_op = 'DELETE' then old else new end;
end
$$;

create trigger zv_luna_deschisa before update or delete on :schema.salarizare
    for each row execute function :schema.zv_luna_deschisa();
create trigger zv_luna_deschisa before update or delete on :schema.persoanesporuri
    for each row execute function :schema.zv_luna_deschisa();
create trigger zv_luna_deschisa before update or delete on :schema.persoaneretineri
    for each row execute function :schema.zv_luna_deschisa();
create trigger zv_luna_deschisa before update or delete on :schema.concediimedicale
    for each row execute function :schema.zv_luna_deschisa();
create trigger zv_luna_deschisa before update or delete on :schema.prezenta
    for each row execute function :schema.zv_luna_deschisa();
