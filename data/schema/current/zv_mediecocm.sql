-- zv_mediecocm: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0088-medie-cm-minim-lunii.sql, line 8
create or replace function :schema.zv_mediecocm(p_idpers integer, p_luna integer, p_anul integer)
returns table (mediecm numeric, bazacm numeric, zilecm numeric)
language plpgsql stable
set jit = off set enable_memoize = off as $$
#variable_conflict use_column
declare
    v_fara_imprumut boolean;
    v_salminim numeric;
begin
    select coalesce(pr.medie_cm_fara_imprumut, false), nullif(pr.salminim, 0) into v_fara_imprumut, v_salminim
    from :schema.parametri pr where pr.luna = p_luna and pr.anul = p_anul;
    v_salminim := coalesce(v_salminim, case when :schema.zv_cifra('params_lege', p_anul, p_luna) = 1
                                            then :schema.zv_cifra('salminim', p_anul, p_luna) end, 0);
    return query
        with b as (select * from :schema.bazacalcul where idpers = p_idpers order by id limit 1),
             sloturi as (
                 select k.k, k.luna, k.anul, coalesce(k.baza, 0) as baza, coalesce(k.zc, 0) as zc
                 from b cross join lateral (values
                     (1, b.luna1, b.anul1, b.bazacm1, b.zc1), (2, b.luna2, b.anul2, b.bazacm2, b.zc2),
                     (3, b.luna3, b.anul3, b.bazacm3, b.zc3), (4, b.luna4, b.anul4, b.bazacm4, b.zc4),
                     (5, b.luna5, b.anul5, b.bazacm5, b.zc5), (6, b.luna6, b.anul6, b.bazacm6, b.zc6),
                     (7, b.luna7, b.anul7, b.bazacm7, b.zc7), (8, b.luna8, b.anul8, b.bazacm8, b.zc8),
                     (9, b.luna9, b.anul9, b.bazacm9, b.zc9), (10, b.luna10, b.anul10, b.bazacm10, b.zc10),
                     (11, b.luna11, b.anul11, b.bazacm11, b.zc11), (12, b.luna12, b.anul12, b.bazacm12, b.zc12))
                     k (k, luna, anul, baza, zc)),
             alese as (
                 select s.*, row_number() over (order by s.k) as rang
                 from sloturi s
                 where s.zc > 0 and (not coalesce(v_fara_imprumut, false) or s.k <= 6)),
             minime as (
                 -- the month's own minimum wage: its parameters', else the law's, else the leave's
                 select a.zc, a.baza,
                        coalesce(nullif(pm.salminim, 0),
                                 case when :schema.zv_cifra('params_lege', a.anul, a.luna) = 1
                                      then :schema.zv_cifra('salminim', a.anul, a.luna) end,
                                 v_salminim) as salminim
                 from alese a
                 left join :schema.parametri pm on pm.luna = a.luna and pm.anul = a.anul
                 where a.rang <= 6),
             plafonate as (
                 select m.zc, case when m.salminim > 0 then least(m.baza, 12 * m.salminim) else m.baza end as baza
                 from minime m)
        select case when coalesce(sum(p.zc), 0) = 0 then 0::numeric
                    else round(sum(p.baza) / sum(p.zc), :schema.zv_cifra('medie_cm_zecimale', p_anul, p_luna)::integer) end,
               :schema.zv_r(coalesce(sum(p.baza), 0)),
               coalesce(sum(p.zc), 0)::numeric
        from plafonate p;
end
$$;
