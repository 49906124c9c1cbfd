-- Personnel numbers are unique within a company (blank numbers aside), so that two clerks
-- adding employees at once cannot give the same number twice; a deduction type sent by postal
-- order ("cu mandat postal") has a flag of its own.

create unique index personal_marca_unica on :schema.personal ((trim(marca)))
    where trim(coalesce(marca, '')) <> '';

alter table :schema.retineri add column mandat boolean default false;
