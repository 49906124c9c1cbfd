-- calcul_retineri: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0011-calcul_coloane.sql, line 723
-- The deductions of one employee: p_net is what is left to deduct from, the next four the bases
-- of percent deductions; p_avans true gives the deductions taken from the advance. The integer
-- and the first flag are accepted for the callers. sumamedical is the part of each deduction that
-- falls on the sick-leave pay when p_salbrut is the sick-leave gross (the sick-leave pay sheet).
create or replace function :schema.calcul_retineri(p_idpers integer, p_luna integer, p_anul integer,
        p_net numeric, p_tarifar numeric, p_salbaza numeric, p_salbrut numeric, p_salnet numeric,
        p_ore integer, p_toate boolean, p_avans boolean)
returns table (idretinere integer, denumire varchar, procent numeric, suma numeric, prioritate integer,
               dreptnet boolean, sumastat numeric, sumamedical numeric, id integer)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
begin
    return query
        select z.idretinere, z.denumire, z.procent, z.suma, z.prioritate, z.dreptnet, z.sumastat, z.sumastat,
               z.idretinere
        from :schema.zv_retineri(p_idpers, p_luna, p_anul, p_net, p_tarifar, p_salbaza, p_salbrut, p_salnet,
                                 coalesce(p_avans, false)) z
        order by z.prioritate, z.denumire;
end
$$;
