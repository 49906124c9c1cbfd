-- zv_luna_deschisa_adaugare_rand: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0072-luna-inchisa-instructiune.sql, line 122
do $$
declare
    t record;
    v_luna constant pg_catalog.text := 'coalesce(nullif(pg_catalog.current_setting(''zovirav.luna_firmei_'
                                       || ':schema'', true), '''')::pg_catalog.int4, 0)';
begin
    for t in select c.relname from pg_catalog.pg_class c
             where c.relnamespace = ':schema'::regnamespace and c.relkind = 'r' and c.relname <> 'rectificari'
               and exists (select from pg_catalog.pg_attribute a where a.attrelid = c.oid and a.attname = 'luna'
                           and a.attnum > 0 and not a.attisdropped)
               and exists (select from pg_catalog.pg_attribute a where a.attrelid = c.oid and a.attname = 'anul'
                           and a.attnum > 0 and not a.attisdropped) loop
        execute pg_catalog.format('drop trigger if exists zv_luna_deschisa on :schema.%I', t.relname);
        execute pg_catalog.format('create trigger zv_luna_firmei before insert or update or delete on :schema.%I '
                                  'for each statement execute function :schema.zv_luna_firmei_instructiune()', t.relname);
        execute pg_catalog.format('create trigger zv_luna_deschisa_adaugare_rand before insert on :schema.%I for each row '
                                  'when (not coalesce(new.anul * 12 + new.luna >= %s, false)) '
                                  'execute function :schema.zv_luna_deschisa()', t.relname, v_luna);
        execute pg_catalog.format('create trigger zv_luna_deschisa_modificare_rand before update on :schema.%I for each row '
                                  'when (not (coalesce(old.anul * 12 + old.luna >= %s, false) '
                                  'and coalesce(new.anul * 12 + new.luna >= %s, false))) '
                                  'execute function :schema.zv_luna_deschisa()', t.relname, v_luna, v_luna);
        execute pg_catalog.format('create trigger zv_luna_deschisa_stergere_rand before delete on :schema.%I for each row '
                                  'when (not coalesce(old.anul * 12 + old.luna >= %s, false)) '
                                  'execute function :schema.zv_luna_deschisa()', t.relname, v_luna);
        execute pg_catalog.format('create trigger zv_luna_deschisa_adaugare after insert on :schema.%I '
                                  'referencing new table as zv_noi for each statement '
                                  'execute function :schema.zv_luna_deschisa_instructiune()', t.relname);
        execute pg_catalog.format('create trigger zv_luna_deschisa_modificare after update on :schema.%I '
                                  'referencing old table as zv_vechi new table as zv_noi for each statement '
                                  'execute function :schema.zv_luna_deschisa_instructiune()', t.relname);
        execute pg_catalog.format('create trigger zv_luna_deschisa_stergere after delete on :schema.%I '
                                  'referencing old table as zv_vechi for each statement '
                                  'execute function :schema.zv_luna_deschisa_instructiune()', t.relname);
    end loop;
end
$$;
