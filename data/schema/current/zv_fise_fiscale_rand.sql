-- zv_fise_fiscale_rand: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0089-luna-inchisa-marci.sql, line 22
-- Whether the pay row p_nou, added (p_vechi null) or changed from p_vechi, holds no change but the
-- tax sheets' amounts and empty values filled.
create or replace function :schema.zv_fise_fiscale_rand(p_vechi jsonb, p_nou jsonb) returns boolean
language sql immutable set search_path = pg_catalog, pg_temp as $$
    select not exists (
        select from pg_catalog.jsonb_each(p_nou) n
         where n.key <> all (array['tb', 'venitnet', 'deducere', 'altededuceri', 'venitdebaza', 'impozit'])
           and case when p_vechi is null
                    then n.key <> all (array['id', 'idpers', 'luna', 'anul'])
                         and n.value not in ('null'::pg_catalog.jsonb, '0'::pg_catalog.jsonb, 'false'::pg_catalog.jsonb)
                    else n.value is distinct from p_vechi -> n.key
                         and not (p_vechi -> n.key = 'null'::pg_catalog.jsonb
                                  and n.value in ('0'::pg_catalog.jsonb, 'false'::pg_catalog.jsonb))
               end)
$$;
