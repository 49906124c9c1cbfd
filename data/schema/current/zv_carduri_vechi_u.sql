-- zv_carduri_vechi_u: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0063-carduri-vechi.sql, line 65
create trigger zv_carduri_vechi_u after update on :schema.salarizare
    referencing old table as vechi new table as noi for each statement execute function :schema.zv_carduri_vechi();

-- step 0001.0063-carduri-vechi.sql, line 71
create trigger zv_carduri_vechi_u after update on :schema.persoanesporuri
    referencing old table as vechi new table as noi for each statement execute function :schema.zv_carduri_vechi();

-- step 0001.0063-carduri-vechi.sql, line 77
create trigger zv_carduri_vechi_u after update on :schema.persoaneretineri
    referencing old table as vechi new table as noi for each statement execute function :schema.zv_carduri_vechi();
