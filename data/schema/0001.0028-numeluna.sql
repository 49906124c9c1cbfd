-- parametri.numeluna: the month's name, which the month lists show, given by the schema itself
-- from luna whenever a row is written without one (or with the name of its former month).

create or replace function :schema.zv_parametri_numeluna() returns trigger language plpgsql as $$
begin
    if new.luna between 1 and 12 and (new.numeluna is null or new.numeluna = ''
            or (tg_op = 'UPDATE' and new.luna is distinct from old.luna and new.numeluna is not distinct from old.numeluna)) then
        new.numeluna := (array['Ianuarie', 'Februarie', 'Martie', 'Aprilie', 'Mai', 'Iunie', 'Iulie', 'August',
                               'Septembrie', 'Octombrie', 'Noiembrie', 'Decembrie'])[new.luna];
    end if;
    return new;
end
$$;

create trigger parametri_numeluna before insert or update on :schema.parametri
    for each row execute function :schema.zv_parametri_numeluna();

update :schema.parametri set numeluna = null where numeluna is null and luna between 1 and 12;
