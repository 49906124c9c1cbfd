-- zv_deducere: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 279
-- The full deduction up to the first threshold, none from the second, degressive between and
-- raised to a multiple of 10 lei.
create or replace function :schema.zv_deducere(p_anul integer, p_vbl numeric, p_dependenti integer, p_baza numeric)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_deducere_vbl(p_anul, p_vbl) <= :schema.zv_cifra('deducere_prag_intreg', p_anul, 1)
                then :schema.zv_deducere_intreaga(p_anul, p_dependenti, p_baza)
                when :schema.zv_deducere_vbl(p_anul, p_vbl) < :schema.zv_cifra('deducere_prag_zero', p_anul, 1)
                then ceil(:schema.zv_deducere_intreaga(p_anul, p_dependenti, p_baza)
                          * (:schema.zv_cifra('deducere_prag_zero', p_anul, 1) - :schema.zv_deducere_vbl(p_anul, p_vbl))
                          / ((:schema.zv_cifra('deducere_prag_zero', p_anul, 1)
                              - :schema.zv_cifra('deducere_prag_intreg', p_anul, 1)) * 10)) * 10
                else 0 end
$$;
