-- zv_dda_sterge_luni: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0027-sdda-unic.sql, line 27
create or replace function :schema.zv_dda_sterge_luni() returns trigger language plpgsql as $$
begin
    delete from :schema.sdda where idpers = old.id;
    return old;
end
$$;
