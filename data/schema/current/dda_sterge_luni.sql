-- dda_sterge_luni: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0027-sdda-unic.sql, line 34
create trigger dda_sterge_luni after delete on :schema.dda
    for each row execute function :schema.zv_dda_sterge_luni();
