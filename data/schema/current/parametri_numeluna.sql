-- parametri_numeluna: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0028-numeluna.sql, line 15
create trigger parametri_numeluna before insert or update on :schema.parametri
    for each row execute function :schema.zv_parametri_numeluna();
