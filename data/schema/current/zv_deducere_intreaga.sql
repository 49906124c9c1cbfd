-- zv_deducere_intreaga: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 268
create or replace function :schema.zv_deducere_intreaga(p_anul integer, p_dependenti integer, p_baza numeric)
returns numeric language sql immutable parallel safe as $$
    select coalesce(p_baza, 0) + case least(greatest(coalesce(p_dependenti, 0), 0), 4) when 0 then 0
               when 1 then :schema.zv_cifra('deducere_dependenti_1', p_anul, 1)
               when 2 then :schema.zv_cifra('deducere_dependenti_2', p_anul, 1)
               when 3 then :schema.zv_cifra('deducere_dependenti_3', p_anul, 1)
               else :schema.zv_cifra('deducere_dependenti_4', p_anul, 1) end
$$;
