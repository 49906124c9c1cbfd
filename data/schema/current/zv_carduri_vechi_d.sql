-- zv_carduri_vechi_d: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0063-carduri-vechi.sql, line 67
create trigger zv_carduri_vechi_d after delete on :schema.salarizare
    referencing old table as vechi for each statement execute function :schema.zv_carduri_vechi();

-- step 0001.0063-carduri-vechi.sql, line 73
create trigger zv_carduri_vechi_d after delete on :schema.persoanesporuri
    referencing old table as vechi for each statement execute function :schema.zv_carduri_vechi();

-- step 0001.0063-carduri-vechi.sql, line 79
create trigger zv_carduri_vechi_d after delete on :schema.persoaneretineri
    referencing old table as vechi for each statement execute function :schema.zv_carduri_vechi();
