-- validare_sporuri: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 1021
-- Tidies the month's bonus rows before they are used: amounts left empty become 0, rows of
-- employees without a pay row in the month or of bonus types that no longer exist go, and of two
-- rows of the same employee and bonus type the later one stays.
create or replace function :schema.validare_sporuri(p_luna integer, p_anul integer) returns void
language plpgsql as $$
begin
    update :schema.persoanesporuri set procent = coalesce(procent, 0), suma = coalesce(suma, 0),
           nrore = coalesce(nrore, 0), nrzile = coalesce(nrzile, 0)
    where luna = p_luna and anul = p_anul
      and (procent is null or suma is null or nrore is null or nrzile is null);
    delete from :schema.persoanesporuri ps
    where ps.luna = p_luna and ps.anul = p_anul
      and (not exists (select 1 from :schema.salarizare s
                       where s.idpers = ps.idpers and s.luna = p_luna and s.anul = p_anul)
           or not exists (select 1 from :schema.sporuri sp where sp.id = ps.idspor)
           or exists (select 1 from :schema.persoanesporuri o
                      where o.idpers = ps.idpers and o.idspor = ps.idspor and o.luna = ps.luna
                        and o.anul = ps.anul and o.id > ps.id));
end
$$;
