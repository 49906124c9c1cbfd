-- zv_baza_cas: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0061-cifre-lege.sql, line 242
create or replace function :schema.zv_baza_cas(p_luna integer, p_anul integer, p_baza_salariu numeric,
        p_baza_minima numeric, p_plusbazacas numeric, p_salmediu numeric)
returns numeric language sql immutable parallel safe as $$
    select case when :schema.zv_cifra('plafon_cas_salarii_medii', p_anul, p_luna) > 0 and p_salmediu > 0
                then least(greatest(p_baza_salariu, p_baza_minima) + p_plusbazacas,
                           :schema.zv_cifra('plafon_cas_salarii_medii', p_anul, p_luna) * p_salmediu)
                else greatest(p_baza_salariu, p_baza_minima) + p_plusbazacas end
$$;
