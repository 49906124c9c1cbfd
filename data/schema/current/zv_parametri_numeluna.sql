-- zv_parametri_numeluna: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0028-numeluna.sql, line 4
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
