-- cifre_lege_schimbate: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 56
create trigger cifre_lege_schimbate after insert or update or delete on :schema.cifre_lege
    for each statement execute function :schema.zv_cifre_lege_schimbate();
