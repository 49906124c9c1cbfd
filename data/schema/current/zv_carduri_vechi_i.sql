-- zv_carduri_vechi_i: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0063-carduri-vechi.sql, line 63
create trigger zv_carduri_vechi_i after insert on :schema.salarizare
    referencing new table as noi for each statement execute function :schema.zv_carduri_vechi();

-- step 0001.0063-carduri-vechi.sql, line 69
create trigger zv_carduri_vechi_i after insert on :schema.persoanesporuri
    referencing new table as noi for each statement execute function :schema.zv_carduri_vechi();

-- step 0001.0063-carduri-vechi.sql, line 75
create trigger zv_carduri_vechi_i after insert on :schema.persoaneretineri
    referencing new table as noi for each statement execute function :schema.zv_carduri_vechi();
