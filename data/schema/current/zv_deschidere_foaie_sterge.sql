-- zv_deschidere_foaie_sterge: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0087-deschidere-foaie-alaturi.sql, line 163
-- The rows an opening left under its key when it failed.
create or replace function :schema.zv_deschidere_foaie_sterge(p_cheie uuid) returns void language sql
security definer set search_path = pg_catalog, public, pg_temp as $$
    delete from :schema.zv_deschidere_foaie f where f.zv_cheie = p_cheie
$$;
