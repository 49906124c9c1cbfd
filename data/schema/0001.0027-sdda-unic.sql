-- The civil contracts' month rows: one row per person and month, and a contract person's month
-- rows go with him when he is deleted, in the same transaction as his own row.
--
-- A company whose sdda already holds two rows of one person and month keeps them: the step
-- stops naming the first of them, so that the clerk removes the extra row (the transfer list
-- would otherwise pay both) before the program opens the company again.

do $$
declare
    d record;
begin
    select s.idpers, s.luna, s.anul, count(*) as n into d
        from :schema.sdda s
        group by s.idpers, s.luna, s.anul
        having count(*) > 1
        order by s.anul, s.luna, s.idpers
        limit 1;
    if found then
        raise exception 'Conventia % are % randuri in luna %/% (tabela sdda); pastrati unul singur.',
            d.idpers, d.n, d.luna, d.anul;
    end if;
end
$$;

create unique index sdda_idpers_luna_anul_key on :schema.sdda (idpers, luna, anul);

create or replace function :schema.zv_dda_sterge_luni() returns trigger language plpgsql as $$
begin
    delete from :schema.sdda where idpers = old.id;
    return old;
end
$$;

create trigger dda_sterge_luni after delete on :schema.dda
    for each row execute function :schema.zv_dda_sterge_luni();
