-- zv_cifre_lege_schimbate: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 47
create or replace function :schema.zv_cifre_lege_schimbate()
returns trigger language plpgsql as $f$
begin
    perform :schema.zv_cifre_lege_scrie();
    return null;
end
$f$;
